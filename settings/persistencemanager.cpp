#include "settings/persistencemanager.h"

#include "settings/abstractpersistentitem.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

namespace {
PersistenceManager* theManager = nullptr;
const QString modeGroup = QStringLiteral("Mode");
const QString modeEnableKey = QStringLiteral("modeEnable");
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
    {
        QSettings settings(filePath(), QSettings::IniFormat);
        const QString group = item->groupName();
        if (settings.childGroups().contains(group)) {
            settings.beginGroup(group);
            for (const QString& key : settings.childKeys()) {
                map.insert(key, settings.value(key).toString());
            }
            settings.endGroup();
        }
    }
    item->fromMap(map);
    if (!items.contains(item)) {
        items.append(item);
    }
}

void PersistenceManager::unregisterItem(AbstractPersistentItem* item)
{
    items.removeAll(item);
}

namespace {

using SettingsState = QMap<QString, QVariant>;

SettingsState readState(const QString& path)
{
    SettingsState state;
    QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        state.insert(key, settings.value(key));
    }
    return state;
}

} // namespace

bool PersistenceManager::writeSettingsCopy(const QString& copyPath, const QString& checkPath) const
{
    SettingsState expected = readState(copyPath);
    {
        QSettings settings(copyPath, QSettings::IniFormat);
        for (const AbstractPersistentItem* item : items) {
            const QString group = item->groupName();
            const QMap<QString, QString> map = item->toMap();
            // The start-up mode is edited by hand; the program rewrites it only where asked to.
            if (group == modeGroup && map.value(modeEnableKey) != QLatin1String("1")) {
                continue;
            }
            settings.beginGroup(group);
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                settings.setValue(it.key(), it.value());
                expected.insert(group + QLatin1Char('/') + it.key(), it.value());
            }
            settings.endGroup();
        }
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            return false;
        }
    }
    if (expected.isEmpty()) {
        return true;
    }
    // QSettings does not notice a short write (a full disk), so the result is read back under
    // a name it has not cached and must hold every key with its value.
    if (!QFile::rename(copyPath, checkPath)) {
        return false;
    }
    const SettingsState written = readState(checkPath);
    if (written.size() != expected.size()) {
        return false;
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant value = written.value(it.key());
        if (!value.isValid() || value.toString() != it.value().toString() ||
            value.toStringList() != it.value().toStringList()) {
            return false;
        }
    }
    return true;
}

bool PersistenceManager::saveAll()
{
    if (!QDir(QDir::homePath()).mkpath(directoryName)) {
        return false;
    }
    const QString target = filePath();

    // The new contents are composed on a copy, so groups and keys that no item writes are
    // carried over exactly as QSettings would have kept them; the real file is then replaced
    // in one rename and a crash or a full disk leaves the previous one whole.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        return false;
    }
    const QString copyPath = scratch.filePath(QStringLiteral("draft.ini"));
    const QString checkPath = scratch.filePath(fileName);
    if (QFile::exists(target) && !QFile::copy(target, copyPath)) {
        return false;
    }
    if (!writeSettingsCopy(copyPath, checkPath)) {
        return false;
    }
    QFile composed(checkPath);
    if (!composed.exists()) {
        return true; // nothing to write and no previous file
    }
    if (!composed.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray contents = composed.readAll();
    if (composed.error() != QFileDevice::NoError) {
        return false;
    }

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Small writes only reach the buffer, and a buffer the disk cannot take fails in the
    // flush, which commit() would not report.
    if (out.write(contents) != contents.size() || !out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
