#include "console/consolesave.h"

#include "console/consolemodel.h"

#include <QSaveFile>

bool saveConsoleLines(const ConsoleModel& lines, const QString& path, ConsoleFileFormat format,
                      QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // Written in blocks: a million lines never sit in memory as one text.
    QByteArray block;
    const int count = lines.lineCount();
    for (int i = 0; i < count; ++i) {
        if (format == ConsoleFileFormat::Candump)
            block += consoleCandumpLine(lines.line(i));
        else
            block += consolePlainLine(lines.line(i)).toUtf8();
        block += '\n';
        if (block.size() >= (1 << 20) || i == count - 1) {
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
