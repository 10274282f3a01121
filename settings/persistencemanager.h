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

    // Loads the item's group into it (defaults when the file or group is missing, or when
    // what is at the path is not a file to use: see loadProblem()), then keeps the item, not
    // owned, for saveAll().
    void registerItem(AbstractPersistentItem* item);
    // Drops the item from the list; done by every item's destructor.
    void unregisterItem(AbstractPersistentItem* item);
    // Writes the entries of every registered item; every other line of the file stays as it
    // is, values the program cannot read included. The file is replaced in one step: if
    // anything fails the previous file stays as it was, lastError() says why and false is
    // returned. What is at the path is never replaced unless it is a regular file.
    bool saveAll();
    // Why the last saveAll() failed, for the user; empty after a success.
    QString lastError() const { return saveError; }
    // Why the settings file was not read, for the user; empty when it was read or is absent.
    QString loadProblem() const { return readProblem; }

    // Full path of the settings file under the current home directory.
    QString filePath() const;
    QString directoryPath() const;

    // For item destructors: removes the item without creating the manager.
    static void forget(AbstractPersistentItem* item);

private:
    PersistenceManager() = default;
    bool fail(const QString& why);

    QList<AbstractPersistentItem*> items;
    const QString fileName = QStringLiteral("persistentItems.ini");
    const QString directoryName = QStringLiteral(".DORIzoriVIZ");
    QString saveError;
    QString readProblem;
};

#endif
