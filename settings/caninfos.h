// The CAN node address and bitrate code kept between runs.
#ifndef BRELVIK_SETTINGS_CANINFOS_H
#define BRELVIK_SETTINGS_CANINFOS_H

#include "settings/abstractpersistentitem.h"

#include <cstdint>

class CanInfos : public AbstractPersistentItem
{
public:
    QString groupName() const override;
    QMap<QString, QString> toMap() const override;
    void fromMap(const QMap<QString, QString>& map) override;

    uint32_t address = 0;
    // 1 = 125, 2 = 250, 3 = 500 kbit/s; other codes go to the CAN layer unchanged.
    int32_t bitrate = 3;
};

#endif
