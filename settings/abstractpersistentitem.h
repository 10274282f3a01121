// A group of settings that can turn itself into key/text pairs and back.
#ifndef BRELVIK_SETTINGS_ABSTRACTPERSISTENTITEM_H
#define BRELVIK_SETTINGS_ABSTRACTPERSISTENTITEM_H

#include <QMap>
#include <QString>

#include <cstdint>

class AbstractPersistentItem
{
public:
    // The section of the settings file that holds this item.
    virtual QString groupName() const = 0;
    // The current values, every one as decimal text.
    virtual QMap<QString, QString> toMap() const = 0;
    // Takes every field from the map; a missing or unreadable key gives the field's default.
    virtual void fromMap(const QMap<QString, QString>& map) = 0;

    // Unsigned base-10 reading of a stored value. Empty, negative, hexadecimal or
    // out-of-range text gives `fallback`, so a hand-edited file cannot yield a surprise value.
    static uint32_t decimalValue(const QString& text, uint32_t fallback);

protected:
    AbstractPersistentItem() = default;
    AbstractPersistentItem(const AbstractPersistentItem&) = default;
    AbstractPersistentItem& operator=(const AbstractPersistentItem&) = default;
    // Items are never deleted through this base. A destroyed item leaves the manager's list,
    // so a later save cannot reach a dead object.
    ~AbstractPersistentItem();
};

#endif
