/*
 * Keeps a single list of persistent items and moves their groups between them and an INI file
 * under the home directory. registerItem reads the file through SettingsFile, hands a scratch copy
 * to QSettings and loads the item's group; a refused read is kept in readProblem and then blocks
 * saving. saveAll encodes the owned groups with QSettings in a scratch file and merges those lines
 * into the current text with mergeIniLines. It then rereads the merge to check every owned value,
 * and only then replaces the file through SettingsFile.
 */
#include "settings/persistencemanager.h"

#include "settings/abstractpersistentitem.h"
#include "settings/inimerge.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {
// Created lazily by instance and never deleted, so forget can test it without creating one.
PersistenceManager* theManager = nullptr;
const QString modeGroup = QStringLiteral("Mode");
const QString modeEnableKey = QStringLiteral("modeEnable");

// A short write or a failed flush gives false, which callers turn into an error.
bool writeScratch(const QString& path, const QByteArray& contents)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(contents) == contents.size() && f.flush();
}
} // namespace

PersistenceManager* PersistenceManager::instance()
{
    if (!theManager) {
        theManager = new PersistenceManager;
    }
    return theManager;
}

void PersistenceManager::forget(AbstractPersistentItem* item)
{
    if (theManager) {
        theManager->unregisterItem(item);
    }
}

QString PersistenceManager::directoryPath() const
{
    return QDir::homePath() + QLatin1Char('/') + directoryName;
}

QString PersistenceManager::filePath() const
{
    return directoryPath() + QLatin1Char('/') + fileName;
}

void PersistenceManager::registerItem(AbstractPersistentItem* item)
{
    if (!item) {
        return;
    }
    QMap<QString, QString> map;
    QByteArray contents;
    QString why;
    // Cleared on each registration, so the problem kept is the one from the latest read; a later
    // successful read clears an earlier refusal.
    readProblem.clear();
    if (SettingsFile::read(filePath(), &contents, &why) == SettingsFile::ReadResult::Refused) {
        readProblem = tr("Le fichier de réglages %1 n'est pas lu : %2.").arg(filePath(), why);
    } else if (!contents.isEmpty()) {
        // QSettings reads only files: it gets a private copy of what was checked and read.
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(fileName);
        if (!scratch.isValid() || !writeScratch(copy, contents)) {
            readProblem =
                tr("Le fichier de réglages %1 n'est pas lu : %2.")
                    .arg(filePath(), tr("pas de copie possible dans %1").arg(QDir::tempPath()));
        } else {
            QSettings settings(copy, QSettings::IniFormat);
            const QString group = item->groupName();
            // A missing group leaves the map empty, so fromMap gets no keys and falls back on its
            // own defaults.
            if (settings.childGroups().contains(group)) {
                settings.beginGroup(group);
                for (const QString& key : settings.childKeys()) {
                    // Values come back as strings, matching the string maps items produce in
                    // toMap.
                    map.insert(key, settings.value(key).toString());
                }
                settings.endGroup();
            }
        }
    }
    // Runs whatever was read, even nothing, so each registration resets the item from the file's
    // current state.
    item->fromMap(map);
    // Registering twice reloads the item but keeps a single entry.
    if (!items.contains(item)) {
        items.append(item);
    }
}

void PersistenceManager::unregisterItem(AbstractPersistentItem* item)
{
    items.removeAll(item);
}

bool PersistenceManager::fail(const QString& why)
{
    saveError = tr("Les réglages n'ont pas été enregistrés dans %1 : %2.").arg(filePath(), why);
    return false;
}

bool PersistenceManager::saveAll()
{
    saveError.clear();
    // A file the program could not read is not overwritten with its defaults.
    if (!readProblem.isEmpty()) {
        return fail(tr("il n'a pas été lu au démarrage"));
    }
    QString why;
    if (!SettingsFile::makeFolder(directoryPath(), &why)) {
        return fail(why);
    }
    QByteArray current;
    // A missing file leaves current empty, so the merge starts from nothing and builds a new file.
    if (SettingsFile::read(filePath(), &current, &why) == SettingsFile::ReadResult::Refused) {
        return fail(why);
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        return fail(scratch.errorString());
    }

    // The program's own entries, encoded by QSettings in a file of their own.
    using Groups = QMap<QString, QMap<QString, QString>>;
    Groups owned;
    const QString ownedPath = scratch.filePath(QStringLiteral("owned.ini"));
    {
        QSettings settings(ownedPath, QSettings::IniFormat);
        for (const AbstractPersistentItem* item : qAsConst(items)) {
            const QString group = item->groupName();
            const QMap<QString, QString> map = item->toMap();
            // The start-up mode is edited by hand; the program rewrites it only where asked to.
            if (group == modeGroup && map.value(modeEnableKey) != QLatin1String("1")) {
                continue;
            }
            settings.beginGroup(group);
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                settings.setValue(it.key(), it.value());
                // Kept as strings for the readback check below, keyed by group and then key.
                owned[group][it.key()] = it.value();
            }
            settings.endGroup();
        }
        // sync flushes owned.ini before it is read back; its status tells whether QSettings could
        // write it.
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            return fail(tr("écriture impossible dans %1").arg(scratch.path()));
        }
    }
    // With nothing owned, e.g. only the Mode group with modeEnable off, there is nothing to write
    // and the file is left untouched.
    if (owned.isEmpty()) {
        return true;
    }
    QFile ownedFile(ownedPath);
    if (!ownedFile.open(QIODevice::ReadOnly)) {
        return fail(ownedFile.errorString());
    }
    // Every line the program does not own stays byte for byte, whatever QSettings would make
    // of it: a value it cannot read back as written must not stop the save.
    const QByteArray merged = mergeIniLines(current, iniLines(ownedFile.readAll()));

    // The result must give back every owned value.
    const QString checkPath = scratch.filePath(QStringLiteral("check.ini"));
    if (!writeScratch(checkPath, merged)) {
        return fail(tr("écriture impossible dans %1").arg(scratch.path()));
    }
    {
        // Reread by QSettings as the next start would read it: if the merged text decodes any
        // owned value differently, the save stops before the file is touched.
        QSettings check(checkPath, QSettings::IniFormat);
        for (auto g = owned.cbegin(); g != owned.cend(); ++g) {
            for (auto it = g->cbegin(); it != g->cend(); ++it) {
                // Full key such as Lang/lang, read from the top level of the check file.
                const QString key = g.key() + QLatin1Char('/') + it.key();
                if (check.value(key).toString() != it.value()) {
                    return fail(tr("l'entrée %1 n'y serait pas lisible").arg(key));
                }
            }
        }
    }
    // Identical bytes in an existing file need no rewrite.
    if (merged == current && QFileInfo::exists(filePath())) {
        return true;
    }
    // replace writes a draft beside the target and renames it over, so a failure here leaves the
    // old file in place.
    if (!SettingsFile::replace(filePath(), merged, &why)) {
        return fail(why);
    }
    return true;
}
