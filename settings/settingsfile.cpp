/*
 * Reads and replaces the settings file with POSIX calls, refusing anything at the path that is not
 * a regular file or a symbolic link to a regular file owned by the effective user. inspect
 * classifies the path with lstat. read opens the found file non-blocking, checks by device and
 * inode that it is the file inspected, and reads at most 1 MiB. replace writes a draft in the same
 * folder, syncs it and renames it over the target. Failures come back as false or Refused, with a
 * translated reason in why.
 */
#include "settings/settingsfile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SettingsFile {

namespace {

// 1 << 20 is 1048576 bytes, the 1 MiB the refusal message names.
constexpr off_t kMaxSize = 1 << 20;

// Translates in the PersistenceManager context, so these reasons share its translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("PersistenceManager", text);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

enum class Found
{
    Missing,
    Usable,
    Refused,
};

// Looks at what `path` names without opening it. Usable: `real` is the regular file to use
// (the path itself, or the file its link names) and `st` its status.
Found inspect(const QByteArray& path, QByteArray* real, struct stat* st, QString* why)
{
    struct stat link;
    // lstat looks at a link itself, not at its target.
    if (::lstat(path.constData(), &link) != 0) {
        if (errno == ENOENT)
            return Found::Missing;
        *why = systemError(errno);
        return Found::Refused;
    }
    if (S_ISREG(link.st_mode)) {
        *real = path;
        *st = link;
        return Found::Usable;
    }
    if (!S_ISLNK(link.st_mode)) {
        *why = tr("ce n'est pas un fichier ordinaire");
        return Found::Refused;
    }
    // realpath resolves the whole chain of links; it gives null when the target cannot be
    // resolved.
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved) {
        *why = tr("c'est un lien symbolique vers un fichier absent");
        return Found::Refused;
    }
    *real = resolved;
    std::free(resolved);
    // The resolved path has no links left, so this lstat sees the target itself.
    if (::lstat(real->constData(), st) != 0 || !S_ISREG(st->st_mode)) {
        *why = tr("c'est un lien symbolique vers autre chose qu'un fichier ordinaire");
        return Found::Refused;
    }
    // The owner is checked only for a linked file; a regular file at the path itself is accepted
    // whoever owns it.
    if (st->st_uid != ::geteuid()) {
        *why = tr("c'est un lien symbolique vers le fichier d'un autre utilisateur");
        return Found::Refused;
    }
    return Found::Usable;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done until every byte is
        // written.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin without progress.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

ReadResult read(const QString& path, QByteArray* contents, QString* why)
{
    contents->clear();
    QByteArray real;
    struct stat st;
    switch (inspect(QFile::encodeName(path), &real, &st, why)) {
    case Found::Missing:
        return ReadResult::Missing;
    case Found::Refused:
        return ReadResult::Refused;
    case Found::Usable:
        break;
    }
    // Checked early from the status; the read loop checks again, since the file can grow
    // meanwhile.
    if (st.st_size > kMaxSize) {
        *why = tr("il dépasse 1 Mio");
        return ReadResult::Refused;
    }
    // Non-blocking, and checked to be the very file inspected: whatever replaced it in the
    // meantime must not hold the start-up.
    const int fd =
        ::open(real.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *why = systemError(errno);
        return ReadResult::Refused;
    }
    struct stat opened;
    // Device and inode identify the file; a different pair means the path now names another file.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
        opened.st_ino != st.st_ino) {
        ::close(fd);
        *why = tr("il a changé pendant la lecture");
        return ReadResult::Refused;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = systemError(errno);
            ::close(fd);
            return ReadResult::Refused;
        }
        if (n == 0)
            break;
        contents->append(buf, int(n));
        if (contents->size() > kMaxSize) {
            *why = tr("il dépasse 1 Mio");
            ::close(fd);
            return ReadResult::Refused;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

bool replace(const QString& path, const QByteArray& contents, QString* why)
{
    const QByteArray named = QFile::encodeName(path);
    QByteArray real;
    struct stat st;
    switch (inspect(named, &real, &st, why)) {
    case Found::Missing:
        // A missing file is created under the path as named.
        real = named;
        break;
    case Found::Refused:
        return false;
    case Found::Usable:
        break;
    }
    const int slash = real.lastIndexOf('/');
    // The draft sits in the target's folder so that the rename stays on one file system, e.g.
    // /home/u/.d/persistentItems.ini gives /home/u/.d/.settings-XXXXXX, whose six X mkostemp
    // replaces.
    QByteArray draft = (slash < 0 ? QByteArray(".") : real.left(slash)) + "/.settings-XXXXXX";
    // mkostemp creates the file with mode 0600, whatever the umask.
    const int fd = ::mkostemp(draft.data(), O_CLOEXEC);
    if (fd < 0) {
        *why = systemError(errno);
        return false;
    }
    // A write the disk refuses (full, or over a size limit) shows here or in fsync, never
    // later: the previous file stays until the rename.
    bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    // errno is saved now, since close may overwrite it.
    int error = errno;
    // A close failure is counted only when everything before succeeded, so the first error is the
    // one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // rename swaps the target in one step, so readers see either the old file or the new one,
    // never a partial file.
    if (ok && ::rename(draft.constData(), real.constData()) != 0) {
        ok = false;
        error = errno;
    }
    // A failed draft is unlinked, so no .settings- file is left beside the target.
    if (!ok) {
        ::unlink(draft.constData());
        *why = systemError(error);
    }
    return ok;
}

bool makeFolder(const QString& path, QString* why)
{
    const QByteArray p = QFile::encodeName(path);
    // An existing folder is accepted as it is; a new one gets mode 0700 less the umask.
    if (::mkdir(p.constData(), 0700) == 0 || errno == EEXIST)
        return true;
    *why = systemError(errno);
    return false;
}

} // namespace SettingsFile
