/*
 * Stores the start-up mode group as two decimal strings, mode as its number and modeEnable as 1 or
 * 0. Reading back passes 0 to decimalValue as the fallback for both.
 */
#include "settings/expertmode.h"

namespace {
const QString modeKey = QStringLiteral("mode");
const QString modeEnableKey = QStringLiteral("modeEnable");
} // namespace

QString ExpertMode::groupName() const
{
    return QStringLiteral("Mode");
}

QMap<QString, QString> ExpertMode::toMap() const
{
    return {{modeKey, QString::number(mode)},
            {modeEnableKey, modeEnable ? QStringLiteral("1") : QStringLiteral("0")}};
}

void ExpertMode::fromMap(const QMap<QString, QString>& map)
{
    mode = decimalValue(map.value(modeKey), 0);
    // Any non-zero number counts as enabled, e.g. 2, though toMap writes it back as 1.
    modeEnable = decimalValue(map.value(modeEnableKey), 0) != 0;
}
