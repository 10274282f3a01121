#include "platform/slcan.h"

#include <cstdio>

namespace brelvik {

namespace {

// Longest valid line: 'T', 8 id digits, the length digit, 15 claimed bytes, a time stamp.
constexpr size_t kMaxLine = 1 + 8 + 1 + 2 * 15 + 4;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool parseHex(const std::string& s, size_t first, size_t count, uint32_t* out)
{
    uint32_t v = 0;
    for (size_t i = first; i < first + count; ++i) {
        const int d = hexValue(s[i]);
        if (d < 0)
            return false;
        v = (v << 4) | uint32_t(d);
    }
    *out = v;
    return true;
}

// "Tiiiiiiiil..." (extended) or "tiiil..." (standard); an optional 4-digit time stamp
// after the data is accepted and ignored.
bool parseFrame(const std::string& line, RawCanFrame* f)
{
    const bool extended = line[0] == 'T';
    const size_t idDigits = extended ? 8 : 3;
    uint32_t id = 0;
    uint32_t len = 0;
    if (line.size() < 1 + idDigits + 1 || !parseHex(line, 1, idDigits, &id) ||
        !parseHex(line, 1 + idDigits, 1, &len))
        return false;
    const size_t dataStart = 2 + idDigits;
    const size_t dataDigits = 2 * size_t(len);
    if (line.size() != dataStart + dataDigits && line.size() != dataStart + dataDigits + 4)
        return false;
    // An identifier wider than the frame format allows is not a frame: masking it would
    // deliver it as some other frame.
    if (id > (extended ? 0x1FFFFFFFu : 0x7FFu))
        return false;
    RawCanFrame out;
    out.extended = extended;
    out.id = id;
    out.length = uint8_t(len);
    for (uint32_t i = 0; i < len; ++i) {
        uint32_t byte = 0;
        if (!parseHex(line, dataStart + 2 * i, 2, &byte))
            return false;
        if (i < 8)
            out.data[i] = uint8_t(byte);
    }
    *f = out;
    return true;
}

} // namespace

std::string slcanBitrateCommand(uint32_t kbps)
{
    switch (kbps) {
    case 125:
        return "S4\r";
    case 250:
        return "S5\r";
    case 500:
        return "S6\r";
    case 800:
        return "S7\r";
    case 1000:
        return "S8\r";
    default:
        return std::string();
    }
}

std::string slcanFrame(const RawCanFrame& frame)
{
    const unsigned len = frame.length > 8 ? 8 : frame.length;
    char text[1 + 8 + 1 + 16 + 2];
    int n = std::snprintf(text, sizeof text, "T%08X%1X", unsigned(frame.id & 0x1FFFFFFFu), len);
    for (unsigned i = 0; i < len; ++i)
        n += std::snprintf(text + n, sizeof text - size_t(n), "%02X", unsigned(frame.data[i]));
    return std::string(text, size_t(n)) + '\r';
}

void SlcanParser::feed(const char* bytes, size_t count)
{
    if (pos > 0 && pos >= buffer.size() / 2) {
        buffer.erase(0, pos);
        pos = 0;
    }
    buffer.append(bytes, count);
}

bool SlcanParser::next(Event* event)
{
    const size_t end = buffer.find_first_of("\r\a", pos);
    if (end == std::string::npos) {
        // A device that never ends its line must not make the buffer grow without bound. What
        // is dropped belongs to a line already too long, so the rest of it, up to its
        // terminator, is junk too, however the reads happen to split it.
        if (overlong || buffer.size() - pos > kMaxLine + 1) { // + the LF of a CR LF device
            buffer.clear();
            pos = 0;
            overlong = true;
        }
        return false;
    }
    std::string line = buffer.substr(pos, end - pos);
    const char terminator = buffer[end];
    pos = end + 1;
    const bool tooLong = overlong;
    overlong = false;
    // Devices that end their lines with CR LF leave the LF at the start of the next line.
    if (!line.empty() && line[0] == '\n')
        line.erase(0, 1);

    event->kind = Junk;
    if (terminator == '\a') {
        event->kind = Refusal;
    } else if (tooLong) {
        event->kind = Junk;
    } else if (line.empty() || line == "z" || line == "Z") {
        event->kind = Ack; // "z"/"Z": the transmit acknowledgement of some adapters
    } else if ((line[0] == 'T' || line[0] == 't') && parseFrame(line, &event->frame)) {
        event->kind = Frame;
    }
    return true;
}

} // namespace brelvik
