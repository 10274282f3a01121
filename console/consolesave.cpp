#include "console/consolesave.h"

#include "console/consolemodel.h"

#include <QSaveFile>

bool saveConsoleLines(const ConsoleModel& lines, const QString& path, ConsoleFileFormat format,
                      QString* error)
{
    return saveConsoleRecords(lines.snapshot(), path, format, error);
}

bool saveConsoleRecords(const std::deque<ConsoleRecord>& records, const QString& path,
                        ConsoleFileFormat format, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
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
            if (file.write(block) != block.size()) {
                *error = file.errorString();
                file.cancelWriting();
                return false;
            }
            block.clear();
        }
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
