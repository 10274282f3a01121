/*
 * Writes the run record and hashes parameter files with plain POSIX calls. RunLog::usable is
 * checked before a run, RunLog::append writes the line built by RunLog::line, and
 * RunLog::fileSha256 gives the checksum that goes into it.
 */
#include "cli/runlog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty field becomes "-", and tabs and line breaks become spaces. For example, "params set\tx"
// gives "params set x".
QString field(QString text)
{
    if (text.isEmpty())
        return QStringLiteral("-");
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QByteArray RunLog::line(const Entry& e)
{
    const QStringList fields{e.when.toUTC().toString(Qt::ISODate),
                             field(e.serialNumber),
                             field(e.command),
                             field(e.fileSha256),
                             field(e.result),
                             QString::number(e.exitCode)};
    return fields.join(QLatin1Char('\t')).toUtf8() + '\n';
}

bool RunLog::usable(const QString& path, QString* why)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    // stat follows symbolic links, so a link to a writable regular file is accepted.
    if (::stat(name.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            *why = tr("%1 n'est pas un fichier ordinaire").arg(path);
            return false;
        }
        if (::access(name.constData(), W_OK) != 0) {
            *why = tr("%1 : %2").arg(path, systemError(errno));
            return false;
        }
        return true;
    }
    // A missing file passes when its folder exists; that folder's write permission is not checked
    // here.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        *why = tr("le dossier %1 n'existe pas").arg(folder);
        return false;
    }
    return true;
}

bool RunLog::append(const QString& path, const QByteArray& line, QString* why)
{
    // O_NONBLOCK: a FIFO put at the path must not hold the run; it is refused below anyway.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        *why = systemError(errno);
        return false;
    }
    struct stat st;
    // The type is checked on the opened descriptor, not on the path.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = tr("ce n'est pas un fichier ordinaire");
        return false;
    }
    ssize_t n;
    do {
        n = ::write(fd, line.constData(), size_t(line.size()));
    } while (n < 0 && errno == EINTR);
    // Saved before close, which may overwrite errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    // A short write is reported as a full disk; a failed write reports the saved error.
    if (n != line.size()) {
        *why = n < 0 ? systemError(writeError) : tr("le disque est plein");
        return false;
    }
    if (!closed) {
        *why = systemError(errno);
        return false;
    }
    return true;
}

QString RunLog::fileSha256(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // A first check on the path; the opened descriptor is checked again below.
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes)
        return QString();
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    struct stat opened;
    bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    qint64 total = 0;
    char buf[4096];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        total += n;
        // Bytes are counted while reading, so a file that grows past the limit after stat is still
        // refused. For example, with maxBytes 4096 and a file grown to 5000 bytes, the second read
        // brings the total to 5000 and the result is empty.
        if (total > maxBytes)
            ok = false;
        hash.addData(buf, int(n));
    }
    ::close(fd);
    return ok ? QString::fromLatin1(hash.result().toHex()) : QString();
}
