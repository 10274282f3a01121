// One traced frame as the console keeps it: what is needed to write its line later, and no
// more. A line is formatted only when it is shown or saved, so a long trace costs its records
// (about 80 bytes each), not its text.
#ifndef BRELVIK_CONSOLE_CONSOLERECORD_H
#define BRELVIK_CONSOLE_CONSOLERECORD_H

#include "can/controller.h"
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
    // The frame's bytes as on the bus: those received, or those the values make when sent.
    uint8_t length = 0;
    uint8_t data[8] = {};
    // A reception: the fields past the received bytes were not on the bus and are not shown.
    bool received = false;
    bool extended = true; // a 29-bit identifier; only a frame read from a log may have 11
    // 'R' received by this program, 'T' sent by it, 0 unknown (a log's frame the catalogue
    // does not hold, without a direction of its own).
    char direction = 0;
    uint32_t values[kInlineValues] = {};
    QVector<uint32_t> moreValues; // values from kInlineValues on; empty for every catalogue frame

    ConsoleRecord() = default;
    // A frame sent, or handed over without its bytes: its catalogue length, the bytes made
    // from the values.
    ConsoleRecord(qint64 timeUs, Frame* frame, const QVector<uint32_t>& fieldValues,
                  uint32_t source);
    // A reception, with its bytes and the time the receive thread took it.
    explicit ConsoleRecord(const FrameReception& reception);

    uint32_t value(int i) const
    {
        return i < kInlineValues ? values[i] : moreValues[i - kInlineValues];
    }
    // Whether field i has its part in the line.
    bool shows(int i) const;
};

// Wall-clock microseconds since the epoch.
qint64 consoleNowUs();

// "Rx", "Tx" or "?" for the record's direction.
QString consoleDirectionText(const ConsoleRecord& record);

// The console line of a record, with the value parts between <i> and </i>. A frame the
// catalogue does not hold shows its identifier and bytes.
QString consoleLine(const ConsoleRecord& record);

// The same line as the user reads it: the italic tags removed.
QString consolePlainLine(const ConsoleRecord& record);

// The number of characters of consolePlainLine(record), counted without building the line.
int consoleLineLength(const ConsoleRecord& record);

// The record as a candump log line without its newline, "(seconds.micro) can0 IIIIIIII#DATA",
// with the record's bytes and time (a standard identifier as three digits).
QByteArray consoleCandumpLine(const ConsoleRecord& record);

#endif
