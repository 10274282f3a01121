/*
 * Reads stored decimal text with a fallback, and removes a destroyed item from the persistence
 * manager's list.
 */
#include "settings/abstractpersistentitem.h"

#include "settings/persistencemanager.h"

uint32_t AbstractPersistentItem::decimalValue(const QString& text, uint32_t fallback)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    return ok ? value : fallback;
}

AbstractPersistentItem::~AbstractPersistentItem()
{
    PersistenceManager::forget(this);
}
