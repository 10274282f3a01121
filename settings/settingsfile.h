// The settings file on disk. It holds the expert password's record and may hold the
// maintenance key, and its path lies in a folder the user may have rearranged, so it is read
// and written only when it is a regular file: a FIFO, a device node or a link to either is
// never opened and never replaced. A symbolic link to a regular file of the same user is
// kept, and the file it names is the one read and replaced.
#ifndef BRELVIK_SETTINGS_SETTINGSFILE_H
#define BRELVIK_SETTINGS_SETTINGSFILE_H

#include <QByteArray>
#include <QString>

namespace SettingsFile {

enum class ReadResult
{
    Missing, // nothing at the path
    Read,
    Refused, // something is there that must not be used; `why` says what
};

// The whole file, of at most 1 MiB. Never blocks on what it finds at the path.
ReadResult read(const QString& path, QByteArray* contents, QString* why);

// Replaces the file (or the file its link names) with `contents` in one rename, so that a
// failure leaves the previous file whole. The new file has mode 0600. The folder must exist.
bool replace(const QString& path, const QByteArray& contents, QString* why);

// Creates the folder, mode 0700, when it is missing; an existing one is left as it is.
bool makeFolder(const QString& path, QString* why);

} // namespace SettingsFile

#endif
