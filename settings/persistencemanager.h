// Loads each persistent item from the settings file when it registers and writes them all
// back on request. Used from the GUI thread only.
#ifndef BRELVIK_SETTINGS_PERSISTENCEMANAGER_H
#define BRELVIK_SETTINGS_PERSISTENCEMANAGER_H

#include <QList>
#include <QObject>
#include <QString>

class AbstractPersistentItem;

class PersistenceManager : public QObject
{
    Q_OBJECT

public:
    // Created on first use and never destroyed.
    static PersistenceManager* instance();

    // Loads the item's group into it (defaults when the file or group is missing), then
    // keeps the item, not owned, for saveAll().
    void registerItem(AbstractPersistentItem* item);
    // Drops the item from the list; done by every item's destructor.
    void unregisterItem(AbstractPersistentItem* item);
    // Writes every registered item, in registration order. The file is replaced in one step:
    // if anything fails the previous file stays as it was, and false is returned.
    bool saveAll();

    // Full path of the settings file under the current home directory.
    QString filePath() const;
    QString directoryPath() const;

    // For item destructors: removes the item without creating the manager.
    static void forget(AbstractPersistentItem* item);

private:
    PersistenceManager() = default;
    bool writeSettingsCopy(const QString& copyPath, const QString& checkPath) const;

    QList<AbstractPersistentItem*> items;
    const QString fileName = QStringLiteral("persistentItems.ini");
    const QString directoryName = QStringLiteral(".DORIzoriVIZ");
};

#endif
