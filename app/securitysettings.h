// Secrets that used to be built into the program: the expert-mode password (kept as a salted
// hash) and the maintenance key the converter expects. Both default to the values the
// converters in the field know, and an administrator may replace them in the settings file.
#ifndef BRELVIK_APP_SECURITYSETTINGS_H
#define BRELVIK_APP_SECURITYSETTINGS_H

#include "control/controlwidgetcontroller.h"
#include "settings/abstractpersistentitem.h"

#include <QString>

class SecuritySettings : public AbstractPersistentItem
{
public:
    static constexpr uint32_t DefaultMaintenanceKey =
        ControlWidgetController::DefaultMaintenanceKey;

    QString groupName() const override;
    // Writes the password record (a hash, never the password) so that the file shows where
    // to replace it. The maintenance key is only read: it goes on the bus as it is, so the
    // program does not copy it into files.
    QMap<QString, QString> toMap() const override;
    void fromMap(const QMap<QString, QString>& map) override;

    bool checkExpertPassword(const QString& entered) const;

    QString expertPasswordRecord;
    uint32_t maintenanceKey = DefaultMaintenanceKey;
};

#endif
