// The start-up mode, set by editing the settings file: a non-zero `mode` starts in expert mode.
// The group is written back only when `modeEnable` is set.
#ifndef BRELVIK_SETTINGS_EXPERTMODE_H
#define BRELVIK_SETTINGS_EXPERTMODE_H

#include "settings/abstractpersistentitem.h"

#include <cstdint>

class ExpertMode : public AbstractPersistentItem
{
public:
    QString groupName() const override;
    QMap<QString, QString> toMap() const override;
    void fromMap(const QMap<QString, QString>& map) override;

    uint32_t mode = 0;
    bool modeEnable = false;
};

#endif
