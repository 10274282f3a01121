/*
 * Keeps the language as one decimal entry, lang, in the Lang group, with 0 passed to decimalValue
 * as fallback.
 */
#include "settings/langinfo.h"

namespace {
const QString langKey = QStringLiteral("lang");
} // namespace

QString LangInfo::groupName() const
{
    return QStringLiteral("Lang");
}

QMap<QString, QString> LangInfo::toMap() const
{
    return {{langKey, QString::number(lang)}};
}

void LangInfo::fromMap(const QMap<QString, QString>& map)
{
    lang = decimalValue(map.value(langKey), 0);
}
