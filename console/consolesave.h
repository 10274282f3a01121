// Writing the console's kept lines to a file: as the text the user reads, or as a candump log
// that other CAN tools (python-can, can-utils) replay. Nothing is left half-written: the file
// appears only once complete.
#ifndef BRELVIK_CONSOLE_CONSOLESAVE_H
#define BRELVIK_CONSOLE_CONSOLESAVE_H

#include "console/consolerecord.h"

#include <QString>

#include <deque>

class ConsoleModel;

enum class ConsoleFileFormat
{
    Text,    // the lines as shown, one a line, without the italic tags
    Candump, // "(seconds.micro) can0 IIIIIIII#DATA", the data rebuilt from the field values
};

bool saveConsoleLines(const ConsoleModel& lines, const QString& path, ConsoleFileFormat format,
                      QString* error);
// The same over a copy of the lines; safe on any thread (frame descriptors never change).
bool saveConsoleRecords(const std::deque<ConsoleRecord>& records, const QString& path,
                        ConsoleFileFormat format, QString* error);

#endif
