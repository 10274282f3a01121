// The SLCAN (Lawicel) line protocol: parsing one command line and formatting frames.
#ifndef BRELVIK_SIM_SLCANCODEC_H
#define BRELVIK_SIM_SLCANCODEC_H

#include "sim/canmessage.h"

#include <QByteArray>

namespace slcan {

enum class Command
{
    Invalid,
    Frame,     // t, T, r, R
    Bitrate,   // S0..S9
    BtrTiming, // s<hex>
    Open,      // O
    ListenOnly,
    Close,          // C
    Version,        // V
    SerialNumber,   // N
    StatusFlags,    // F
    Timestamps,     // Z0 / Z1
    AcceptanceCode, // M<8 hex>
    AcceptanceMask, // m<8 hex>
    Empty,          // a bare terminator
};

struct Line
{
    Command command = Command::Invalid;
    CanMessage frame;
    int bitrateCode = -1; // S0..S9
    bool flag = false;    // Z1
};

// Parses one line without its terminator.
Line parse(const QByteArray& line);

// Bitrate in kbit/s of an S code; 0 for an unknown code.
int bitrateForCode(int code);

// The frame as the adapter side sends it to its client, terminator included; a timestamp
// in milliseconds (0..59999) is appended when `timestampMs` is not negative.
QByteArray format(const CanMessage& m, int timestampMs = -1);

} // namespace slcan

#endif
