#include "console/consolesave.h"

#include "console/consolemodel.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace {

// The reason of the last failure on `file`; a device that gave up without one still gets a
// sentence.
QString reasonOf(const QSaveFile& file)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return QCoreApplication::translate("ConsoleSave", "le fichier n'a pas pu être écrit en entier");
}

// Every byte of `block` to the system. A short write (a full disk takes what fits) is
// followed by another, which fails with the system's reason.
bool writeBlock(QSaveFile& file, const QByteArray& block)
{
    qint64 done = 0;
    while (done < block.size()) {
        const qint64 n = file.write(block.constData() + done, block.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return file.error() == QFileDevice::NoError;
}

} // namespace

bool saveConsoleLines(const ConsoleModel& lines, const QString& path, ConsoleFileFormat format,
                      QString* error)
{
    return saveConsoleSnapshot(lines.snapshot(), path, format, error);
}

bool saveConsoleSnapshot(const ConsoleSnapshot& records, const QString& path,
                         ConsoleFileFormat format, QString* error)
{
    QSaveFile file(path);
    return writeConsoleFile(file, records, format, error);
}

bool writeConsoleFile(QSaveFile& file, const ConsoleSnapshot& records, ConsoleFileFormat format,
                      QString* error)
{
    // Unbuffered: a write the system refuses is seen at that write. Through the file's own
    // buffer, the last part would fail only at the commit, which renames the cut file anyway.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = reasonOf(file);
        return false;
    }
    // Written in blocks: a million lines never sit in memory as one text.
    QByteArray block;
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        if (format == ConsoleFileFormat::Candump)
            block += consoleCandumpLine(records[i]);
        else
            block += consolePlainLine(records[i]).toUtf8();
        block += '\n';
        if (block.size() >= (1 << 20) || i + 1 == count) {
            if (!writeBlock(file, block)) {
                *error = reasonOf(file);
                file.cancelWriting();
                return false;
            }
            block.clear();
        }
    }
    if (!file.commit()) {
        *error = reasonOf(file);
        return false;
    }
    return true;
}
