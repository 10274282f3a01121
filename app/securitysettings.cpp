/*
 * Stores the expert password record under the "Security" group and checks entered passwords
 * against it. An empty record falls back to the default record when saving, loading and checking.
 */
#include "app/securitysettings.h"

#include "app/expertpassword.h"

QString SecuritySettings::groupName() const
{
    return QStringLiteral("Security");
}

QMap<QString, QString> SecuritySettings::toMap() const
{
    return {{QStringLiteral("expertPassword"), expertPasswordRecord.isEmpty()
                                                   ? ExpertPassword::defaultRecord()
                                                   : expertPasswordRecord}};
}

void SecuritySettings::fromMap(const QMap<QString, QString>& map)
{
    const QString record = map.value(QStringLiteral("expertPassword"));
    expertPasswordRecord = record.isEmpty() ? ExpertPassword::defaultRecord() : record;
    // A missing key falls back to `DefaultMaintenanceKey`.
    maintenanceKey =
        decimalValue(map.value(QStringLiteral("maintenanceKey")), DefaultMaintenanceKey);
}

bool SecuritySettings::checkExpertPassword(const QString& entered) const
{
    // The record is a public field and can be emptied after `fromMap`, so the fallback is applied
    // again here.
    const QString record =
        expertPasswordRecord.isEmpty() ? ExpertPassword::defaultRecord() : expertPasswordRecord;
    return ExpertPassword::matches(entered, record);
}
