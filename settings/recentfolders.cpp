/*
 * A single item holding, per dialog name, the last folder a file dialog used, stored as one key
 * per dialog in the Folders group. instance creates and registers it once, which loads the stored
 * folders. folder and remember read and update the in-memory map, which saveAll later writes back.
 */
#include "settings/recentfolders.h"

#include "settings/persistencemanager.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Longer than any real folder path; a longer value was not written by the program.
constexpr int kMaxPathLength = 4096;
} // namespace

RecentFolders* RecentFolders::instance()
{
    // The function-local static runs the lambda once, so registration, and the file read it
    // triggers, happens on first use.
    static RecentFolders* item = [] {
        auto* created = new RecentFolders;
        PersistenceManager::instance()->registerItem(created);
        return created;
    }();
    return item;
}

QString RecentFolders::folder(const QString& dialog)
{
    const QString stored = instance()->folders.value(dialog);
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    return QDir::homePath();
}

void RecentFolders::remember(const QString& dialog, const QString& chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    // absolutePath keeps the folder part, e.g. /home/u/logs/run.csv gives /home/u/logs.
    instance()->folders.insert(dialog, QFileInfo(chosenPath).absolutePath());
}

QString RecentFolders::groupName() const
{
    return QStringLiteral("Folders");
}

QMap<QString, QString> RecentFolders::toMap() const
{
    return folders;
}

void RecentFolders::fromMap(const QMap<QString, QString>& map)
{
    folders.clear();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // Entries that are empty, relative or longer than kMaxPathLength are dropped on load, and
        // so are never written back.
        if (!it.value().isEmpty() && it.value().size() <= kMaxPathLength &&
            QDir::isAbsolutePath(it.value()))
            folders.insert(it.key(), it.value());
    }
}
