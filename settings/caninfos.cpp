#include "settings/caninfos.h"

namespace {
const QString addressKey = QStringLiteral("CanAddr");
const QString bitrateKey = QStringLiteral("CanBR");
} // namespace

QString CanInfos::groupName() const
{
    return QStringLiteral("CanInfos");
}

QMap<QString, QString> CanInfos::toMap() const
{
    // The code is written as the unsigned number it is read as, so that any stored code,
    // even one above 2147483647, reads back as the same code.
    return {{addressKey, QString::number(address)},
            {bitrateKey, QString::number(static_cast<uint32_t>(bitrate))}};
}

void CanInfos::fromMap(const QMap<QString, QString>& map)
{
    address = decimalValue(map.value(addressKey), 0);
    bitrate = static_cast<int32_t>(decimalValue(map.value(bitrateKey), 3));
}
