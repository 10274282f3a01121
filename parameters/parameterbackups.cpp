/*
 * Keeps dated copies of parameter values as CSV files in one folder. save creates the folder if
 * needed, picks an unused name from the timestamp, writes the file through CsvParameter::write,
 * and then prunes. files lists only names that match the backup pattern, sorted by name, which the
 * date format makes oldest first, and pruning removes entries from the front of that list.
 */
#include "parameters/parameterbackups.h"

#include "parameters/csvparameter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Names sort as their dates do.
const QString kNameFormat = QStringLiteral("'parametres-'yyyyMMdd-HHmmss-zzz'.csv'");

const QRegularExpression& backupName()
{
    // Matches exactly the names that kNameFormat produces, so other files in the folder are
    // neither listed nor removed.
    static const QRegularExpression re(QStringLiteral("^parametres-\\d{8}-\\d{6}-\\d{3}\\.csv$"));
    return re;
}

// The folder and its parent (the settings folder, which holds the expert password's record),
// each made private to the user when it has to be created.
bool makeFolders(const QString& path)
{
    // Creates the parent first because mkdir makes one level only. EEXIST lets folders that
    // already exist pass, and the isDir check afterwards refuses a non-directory standing at the
    // path.
    for (const QString& p : {QFileInfo(path).absolutePath(), path}) {
        const QByteArray name = QFile::encodeName(p);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(path).isDir();
}

} // namespace

ParameterBackups::ParameterBackups(const QString& folder, int keep) : dir(folder), kept(keep) {}

QStringList ParameterBackups::files() const
{
    QStringList paths;
    const QDir d(dir);
    for (const QString& name : d.entryList(QDir::Files, QDir::Name)) {
        if (backupName().match(name).hasMatch())
            paths << d.filePath(name);
    }
    return paths;
}

bool ParameterBackups::save(const QVector<uint32_t>& values, const QDateTime& when, QString* path,
                            QString* why) const
{
    QDir d(dir);
    if (!makeFolders(dir)) {
        *why =
            QCoreApplication::translate("ParameterBackups", "le dossier %1 ne peut pas être créé")
                .arg(QDir::toNativeSeparators(dir));
        return false;
    }
    QDateTime t = when;
    QString target = d.filePath(t.toString(kNameFormat));
    // On a clash the time moves forward 1 ms per try, up to 1000 tries: if …-000.csv exists,
    // …-001.csv is tried next.
    for (int i = 0; i < 1000 && QFile::exists(target); ++i) {
        t = t.addMSecs(1);
        target = d.filePath(t.toString(kNameFormat));
    }
    CsvParameter::Error error;
    // The name is checked again, so a clash left after the loop fails the save instead of
    // replacing the file.
    if (QFile::exists(target) || !CsvParameter::write(target, values, &error)) {
        *why = error.message;
        return false;
    }
    *path = target;
    // Pruning runs only after a successful write, and the new file is counted: with 20 kept and 21
    // present, only the oldest goes.
    QStringList all = files();
    while (all.size() > kept)
        QFile::remove(all.takeFirst());
    return true;
}
