/*
 * Converts between SLCAN text lines and CAN frames. parse takes one line without its carriage
 * return and dispatches on the first character. Well-formed frame, setup and query lines become a
 * Command with the frame, bitrate code or flag filled in. A malformed frame line becomes Invalid,
 * and any other malformed or unknown line keeps the command a default Line holds. format builds
 * the reverse line from a frame, and bitrateForCode turns the digit of an S command into kbit/s.
 */
#include "sim/slcancodec.h"

namespace slcan {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads exactly `digits` characters, most significant first, with no length check, so callers must
// have checked the size; 8 digits fill all 32 bits, and *out is untouched on failure.
bool parseHex(const char* p, int digits, uint32_t* out)
{
    uint32_t v = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = hexDigit(p[i]);
        if (d < 0)
            return false;
        v = (v << 4) | uint32_t(d);
    }
    *out = v;
    return true;
}

// Layout: kind letter, 3 or 8 id digits, one DLC digit, two digits per data byte unless remote,
// then an optional 4-digit timestamp. For example "t1232AABB" gives id 0x123, dlc 2 and data AA
// BB, and leaves rest 0.
bool parseFrame(const QByteArray& line, Line* out)
{
    const char kind = line[0];
    const bool extended = kind == 'T' || kind == 'R';
    const bool remote = kind == 'r' || kind == 'R';
    const int idDigits = extended ? 8 : 3;
    // Guarantees the id and DLC digits exist before they are read.
    if (line.size() < 1 + idDigits + 1)
        return false;
    uint32_t id = 0;
    if (!parseHex(line.constData() + 1, idDigits, &id))
        return false;
    // Three digits reach 0xFFF and eight reach 0xFFFFFFFF, beyond 11 and 29 bits, so the range is
    // checked separately.
    if (id > (extended ? 0x1FFFFFFFu : 0x7FFu))
        return false;
    const int dlc = hexDigit(line[1 + idDigits]);
    if (dlc < 0 || dlc > 8)
        return false;
    const int dataStart = 2 + idDigits;
    const int dataDigits = remote ? 0 : 2 * dlc;
    // A trailing 4-digit timestamp is tolerated, anything else is not.
    const int rest = line.size() - dataStart - dataDigits;
    if (rest != 0 && rest != 4)
        return false;
    CanMessage& m = out->frame;
    m.id = id;
    m.extended = extended;
    m.remote = remote;
    m.length = uint8_t(dlc);
    for (int i = 0; i < dataDigits / 2; ++i) {
        uint32_t byte = 0;
        if (!parseHex(line.constData() + dataStart + 2 * i, 2, &byte))
            return false;
        m.data[i] = uint8_t(byte);
    }
    // The timestamp must be hex, but its value is discarded.
    if (rest == 4) {
        uint32_t ignored = 0;
        if (!parseHex(line.constData() + line.size() - 4, 4, &ignored))
            return false;
    }
    out->command = Command::Frame;
    return true;
}

} // namespace

Line parse(const QByteArray& line)
{
    Line out;
    if (line.isEmpty()) {
        out.command = Command::Empty;
        return out;
    }
    const char c = line[0];
    const int n = line.size();
    uint32_t value = 0;
    switch (c) {
    case 't':
    case 'T':
    case 'r':
    case 'R':
        if (!parseFrame(line, &out))
            out.command = Command::Invalid;
        break;
    case 'S':
        // Only a single decimal digit is accepted; bitrateForCode turns it into kbit/s.
        if (n == 2 && line[1] >= '0' && line[1] <= '9') {
            out.command = Command::Bitrate;
            out.bitrateCode = line[1] - '0';
        }
        break;
    case 's':
        // Four or six hex digits are required; the parsed value is not kept in `out`.
        if ((n == 5 || n == 7) && parseHex(line.constData() + 1, n - 1, &value))
            out.command = Command::BtrTiming;
        break;
    case 'O':
    case 'L':
    case 'C':
    case 'V':
    case 'N':
    case 'F':
        if (n == 1) {
            out.command = c == 'O'   ? Command::Open
                          : c == 'L' ? Command::ListenOnly
                          : c == 'C' ? Command::Close
                          : c == 'V' ? Command::Version
                          : c == 'N' ? Command::SerialNumber
                                     : Command::StatusFlags;
        }
        break;
    case 'Z':
        if (n == 2 && (line[1] == '0' || line[1] == '1')) {
            out.command = Command::Timestamps;
            out.flag = line[1] == '1';
        }
        break;
    case 'M':
    case 'm':
        // Eight hex digits are required, and the code or mask itself is not stored.
        if (n == 9 && parseHex(line.constData() + 1, 8, &value))
            out.command = c == 'M' ? Command::AcceptanceCode : Command::AcceptanceMask;
        break;
    default:
        break;
    }
    return out;
}

int bitrateForCode(int code)
{
    // Lawicel's table: S7 is 800 kbit/s; S9 (83.3 kbit/s) is rounded down.
    static const int table[] = {10, 20, 50, 100, 125, 250, 500, 800, 1000, 83};
    return code >= 0 && code <= 9 ? table[code] : 0;
}

// The buffer fits the longest line: kind, 8 id digits, DLC, 16 data digits, timestamp and '\r', 31
// bytes in all. The length is clamped to 8 so that hex[len] and the data loop stay in range. A
// standard id keeps only its low 12 bits, since three digits are written.
QByteArray format(const CanMessage& m, int timestampMs)
{
    static const char hex[] = "0123456789ABCDEF";
    char buf[1 + 8 + 1 + 16 + 4 + 1];
    int p = 0;
    buf[p++] = m.remote ? (m.extended ? 'R' : 'r') : (m.extended ? 'T' : 't');
    const int idDigits = m.extended ? 8 : 3;
    for (int i = idDigits - 1; i >= 0; --i)
        buf[p++] = hex[(m.id >> (4 * i)) & 0xF];
    const int len = m.length > 8 ? 8 : m.length;
    buf[p++] = hex[len];
    if (!m.remote) {
        for (int i = 0; i < len; ++i) {
            buf[p++] = hex[m.data[i] >> 4];
            buf[p++] = hex[m.data[i] & 0xF];
        }
    }
    // A negative value leaves the timestamp out, and only the low 16 bits are written: 70000 ms is
    // 0x11170, which appears as "1170".
    if (timestampMs >= 0) {
        for (int i = 3; i >= 0; --i)
            buf[p++] = hex[(timestampMs >> (4 * i)) & 0xF];
    }
    buf[p++] = '\r';
    return QByteArray(buf, p);
}

} // namespace slcan
