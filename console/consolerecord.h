// One traced frame as the console keeps it: what is needed to write its line later, and no
// more. A line is formatted only when it is shown or saved, so a long trace costs its records
// (about 72 bytes each), not its text.
#ifndef BRELVIK_CONSOLE_CONSOLERECORD_H
#define BRELVIK_CONSOLE_CONSOLERECORD_H

#include "can/frame.h"

#include <QString>
#include <QVector>

#include <cstdint>

struct ConsoleRecord
{
    static constexpr int kInlineValues = 8;

    qint64 timeUs = 0;       // wall clock, microseconds since the epoch
    Frame* frame = nullptr;  // descriptors never change, so names and labels can be read later
    uint32_t identifier = 0; // as it was when traced: the node address may change afterwards
    uint32_t source = 0;
    int valueCount = 0; // values kept: the smaller of the field and value counts
    uint32_t values[kInlineValues] = {};
    QVector<uint32_t> moreValues; // values from kInlineValues on; empty for every catalogue frame

    ConsoleRecord() = default;
    ConsoleRecord(qint64 timeUs, Frame* frame, const QVector<uint32_t>& fieldValues,
                  uint32_t source);

    uint32_t value(int i) const
    {
        return i < kInlineValues ? values[i] : moreValues[i - kInlineValues];
    }
};

// Wall-clock microseconds since the epoch.
qint64 consoleNowUs();

// The console line of a record, with the value parts between <i> and </i>.
QString consoleLine(const ConsoleRecord& record);

// The same line as the user reads it: the italic tags removed.
QString consolePlainLine(const ConsoleRecord& record);

// The record as a candump log line without its newline, "(seconds.micro) can0 IIIIIIII#DATA":
// the frame's data bytes rebuilt from its field values.
QByteArray consoleCandumpLine(const ConsoleRecord& record);

#endif
