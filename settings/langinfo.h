// The interface language kept between runs: 0 English, 1 French.
#ifndef BRELVIK_SETTINGS_LANGINFO_H
#define BRELVIK_SETTINGS_LANGINFO_H

#include "settings/abstractpersistentitem.h"

#include <cstdint>

class LangInfo : public AbstractPersistentItem
{
public:
    QString groupName() const override;
    QMap<QString, QString> toMap() const override;
    void fromMap(const QMap<QString, QString>& map) override;

    uint32_t lang = 0;
};

#endif
