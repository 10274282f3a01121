#include "parameters/csvparameter.h"

#include "parameters/parametertable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kTitleLine = "Parameter Id,Value,";
constexpr int kShownLineChars = 60;

void fail(CsvParameter::Error* error, int line, const QString& content, const QString& message)
{
    if (error)
        *error = CsvParameter::Error{line, content, message};
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The line as the user may be shown it: no control byte reaches a message box.
QString shownLine(const QByteArray& line)
{
    QString text;
    for (const char c : line.left(kShownLineChars)) {
        const uchar u = uchar(c);
        text += (u < 0x20 || u == 0x7F) ? QChar(0xFFFD) : QChar::fromLatin1(c);
    }
    if (line.size() > kShownLineChars)
        text += QChar(0x2026);
    return text;
}

// The whole of a regular file of at most `maxBytes`. The open never waits (a FIFO without a
// writer would hold the GUI thread) and must land on the very file that was looked at.
bool readRegularFile(const QString& path, qint64 maxBytes, QByteArray* contents, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    const QString tooLarge =
        CsvParameter::tr("il dépasse %1 Kio, la taille maximale d'un fichier de paramètres")
            .arg(maxBytes / 1024);
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        *why = systemError(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = CsvParameter::tr("ce n'est pas un fichier ordinaire");
        return false;
    }
    if (st.st_size > maxBytes) {
        *why = tooLarge;
        return false;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *why = systemError(errno);
        return false;
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
        opened.st_ino != st.st_ino) {
        ::close(fd);
        *why = CsvParameter::tr("il a changé pendant la lecture");
        return false;
    }
    contents->clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = systemError(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        contents->append(buf, int(n));
        if (contents->size() > maxBytes) {
            *why = tooLarge; // it grew since it was looked at
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

QString writeFailure(const QFileDevice& file)
{
    if (file.error() == QFileDevice::ResourceError)
        return CsvParameter::tr("le disque est plein");
    return file.errorString();
}

} // namespace

bool CsvParameter::write(const QString& fileName, const QVector<uint32_t>& values, Error* error)
{
    // A device or a FIFO at the chosen name would be replaced by a plain file, or block.
    const QFileInfo target(fileName);
    if (target.exists() && !target.isFile()) {
        fail(error, 0, QString(), tr("ce n'est pas un fichier ordinaire"));
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        fail(error, 0, QString(), file.errorString());
        return false;
    }
    QByteArray text;
    text +=
        QStringLiteral("HMI version :,%1,\n").arg(QCoreApplication::applicationVersion()).toUtf8();
    text += kTitleLine + '\n';
    for (int i = 0; i < values.size(); ++i)
        text += QByteArray::number(i) + ',' + QByteArray::number(values[i], 16).toUpper() + ",\n";
    // A small file sits in the device's buffer until the flush; a failure there (a full disk)
    // must stop the commit, which would otherwise put the short file in place of the old one.
    // The sync brings out what the file system only finds when the blocks are allocated.
    bool ok = file.write(text) == text.size() && file.flush();
    int syncError = 0;
    if (ok && ::fsync(file.handle()) != 0) {
        syncError = errno;
        ok = false;
    }
    if (!ok) {
        const QString why = syncError == ENOSPC ? tr("le disque est plein")
                            : syncError         ? systemError(syncError)
                                                : writeFailure(file);
        file.cancelWriting();
        fail(error, 0, QString(), why);
        return false; // the temporary file goes with `file`; the old file is untouched
    }
    if (!file.commit()) {
        fail(error, 0, QString(), writeFailure(file));
        return false;
    }
    return true;
}

bool CsvParameter::read(const QString& fileName, QVector<uint32_t>& values, Error* error,
                        int maxRows)
{
    if (maxRows < 0)
        maxRows = ParameterTable.size();
    QByteArray bytes;
    QString why;
    if (!readRegularFile(fileName, kMaxFileBytes, &bytes, &why)) {
        fail(error, 0, QString(), why);
        return false;
    }

    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // Empty lines may end the file (and the last line break leaves one); nowhere else.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() <= 2) {
        const bool headersOk = (lines.size() < 1 || lines[0].startsWith("HMI version :,")) &&
                               (lines.size() < 2 || lines[1] == kTitleLine);
        if (headersOk) {
            fail(error, 0, QString(), tr("il ne contient aucun paramètre"));
            return false;
        }
    }

    static const QRegularExpression versionLine(QStringLiteral("^HMI version :,[ -+\\--~]*,$"));
    static const QRegularExpression row(QStringLiteral("^([0-9]{1,5}),([0-9A-Fa-f]{1,8}),$"));
    QVector<uint32_t> read;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const int number = i + 1;
        // Latin-1 keeps every byte as one character, so that none can hide from the patterns;
        // the size is given, since the QByteArray overload stops at the first NUL.
        const QString text = QString::fromLatin1(line.constData(), line.size());
        const auto refuse = [&](const QString& message) {
            fail(error, number, shownLine(line), message);
            return false;
        };
        if (i == 0) {
            if (!versionLine.match(text).hasMatch())
                return refuse(tr("La ligne 1 du fichier n'est pas la ligne de version "
                                 "« HMI version :,…, » : « %1 ».")
                                  .arg(shownLine(line)));
            continue;
        }
        if (i == 1) {
            if (line != kTitleLine)
                return refuse(tr("La ligne 2 du fichier n'est pas la ligne des titres « %1 » : "
                                 "« %2 ».")
                                  .arg(QString::fromLatin1(kTitleLine), shownLine(line)));
            continue;
        }
        const QRegularExpressionMatch m = row.match(text);
        if (!m.hasMatch())
            return refuse(tr("La ligne %1 du fichier n'est pas un identifiant décimal suivi "
                             "d'une valeur hexadécimale et d'une virgule : « %2 ».")
                              .arg(number)
                              .arg(shownLine(line)));
        const int expected = read.size();
        const int id = m.captured(1).toInt();
        if (id != expected)
            return refuse(tr("La ligne %1 du fichier porte l'identifiant %2 au lieu de %3 : "
                             "« %4 ».")
                              .arg(number)
                              .arg(id)
                              .arg(expected)
                              .arg(shownLine(line)));
        if (expected >= maxRows)
            return refuse(tr("La ligne %1 du fichier dépasse les %2 paramètres du "
                             "convertisseur : « %3 ».")
                              .arg(number)
                              .arg(maxRows)
                              .arg(shownLine(line)));
        read.append(m.captured(2).toUInt(nullptr, 16));
    }
    values += read;
    return true;
}
