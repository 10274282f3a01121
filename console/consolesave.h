// Writing the console's kept lines to a file: as the text the user reads, or as a candump log
// that other CAN tools (python-can, can-utils) replay. Nothing is left half-written: the new
// file replaces the old one only once every byte of it is on disk, and a failure says why.
#ifndef BRELVIK_CONSOLE_CONSOLESAVE_H
#define BRELVIK_CONSOLE_CONSOLESAVE_H

#include "console/consolestore.h"

#include <QString>

class ConsoleModel;
class QSaveFile;

enum class ConsoleFileFormat
{
    Text,    // the lines as shown, one a line, without the italic tags
    Candump, // "(seconds.micro) can0 IIIIIIII#DATA", the bytes and time of each frame
};

bool saveConsoleLines(const ConsoleModel& lines, const QString& path, ConsoleFileFormat format,
                      QString* error);
// The same over a snapshot; safe on any thread (frame descriptors never change).
bool saveConsoleSnapshot(const ConsoleSnapshot& records, const QString& path,
                         ConsoleFileFormat format, QString* error);
// Opens `file`, writes the records and commits it; on any failure the file is abandoned, the
// old one at its path stays, and `error` says why.
bool writeConsoleFile(QSaveFile& file, const ConsoleSnapshot& records, ConsoleFileFormat format,
                      QString* error);

#endif
