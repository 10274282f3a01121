/*
 * Converts between one candump log line and a CandumpRecord. Candump_ParseLine walks the line left
 * to right with a bounded Cursor, accepting each field in turn and returning 0 at the first thing
 * out of place. Candump_FormatLine writes the identifier and data into a local buffer, then lays
 * out the whole line with snprintf.
 */
#include "can/candumpformat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A cursor over the line that never runs past its end.
struct Cursor
{
    const char* p;
    const char* end;
    bool atEnd() const { return p == end; }
    // Gives '\0' at the end, which none of the digit or character tests accepts, so the field
    // loops stop there on their own.
    char peek() const { return p < end ? *p : '\0'; }
    void skipSpaces()
    {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
    }
};

} // namespace

int Candump_ParseLine(const char* line, size_t length, struct CandumpRecord* out)
{
    if (!line || !out)
        return 0;
    // Trailing line breaks do not count against the limit: a 256-character line followed by "\r\n"
    // is still accepted.
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    if (length == 0 || length > CANDUMP_LINE_MAX)
        return 0;
    // Zeroed first, so iface stays NUL-terminated and the unused data bytes, remote and direction
    // read 0.
    std::memset(out, 0, sizeof *out);
    Cursor c{line, line + length};

    c.skipSpaces();
    if (c.peek() != '(')
        return 0;
    ++c.p;
    int64_t seconds = 0;
    int digits = 0;
    while (isDigit(c.peek())) {
        // At most 12 digits of seconds keeps seconds * 1000000 well below the int64_t limit.
        if (++digits > 12)
            return 0; // beyond any clock a log could come from
        seconds = seconds * 10 + (*c.p++ - '0');
    }
    if (digits == 0 || c.peek() != '.')
        return 0;
    ++c.p;
    int64_t micro = 0;
    digits = 0;
    while (isDigit(c.peek())) {
        if (++digits > 6)
            return 0;
        micro = micro * 10 + (*c.p++ - '0');
    }
    // The fraction must have exactly six digits. For "(12.000345) can0 1A2#0102", timeUs becomes
    // 12 * 1000000 + 345 = 12000345.
    if (digits != 6 || c.peek() != ')')
        return 0;
    ++c.p;
    out->timeUs = seconds * 1000000 + micro;

    c.skipSpaces();
    size_t n = 0;
    while (!c.atEnd() && c.peek() != ' ' && c.peek() != '\t') {
        if (n == CANDUMP_IFACE_MAX)
            return 0;
        const char ch = *c.p++;
        // Only printable ASCII other than space is allowed. A name longer than 32 characters is
        // rejected rather than cut.
        if (static_cast<unsigned char>(ch) < 0x21 || static_cast<unsigned char>(ch) > 0x7E)
            return 0;
        out->iface[n++] = ch;
    }
    if (n == 0)
        return 0;
    c.skipSpaces();

    uint32_t id = 0;
    digits = 0;
    while (hexDigit(c.peek()) >= 0) {
        if (++digits > 8)
            return 0;
        id = (id << 4) | uint32_t(hexDigit(*c.p++));
    }
    // Only 3 or 8 digits are valid, and stopping at 9 in the loop keeps the shifts from pushing
    // digits out of 32 bits. Three digits can reach 0xFFF and eight can reach 0xFFFFFFFF, hence
    // the range check below: 0x1A2 passes, 0x800 does not.
    if ((digits != 3 && digits != 8) || c.peek() != '#')
        return 0;
    ++c.p;
    out->extended = digits == 8 ? 1 : 0;
    if (out->extended ? id > 0x1FFFFFFFu : id > 0x7FFu)
        return 0;
    out->id = id;

    // A remote frame may carry one digit 0..8 as its requested length; without it, length stays 0.
    if (c.peek() == 'R' || c.peek() == 'r') {
        ++c.p;
        out->remote = 1;
        if (isDigit(c.peek())) {
            const int dlc = *c.p++ - '0';
            if (dlc > int(CANDUMP_DATA_MAX))
                return 0;
            out->length = uint8_t(dlc);
        }
    } else {
        // Two hex digits per byte, at most eight bytes: "0102" gives data 01 02 and length 2. A
        // CAN FD "##" stops here at the second '#', which the check after the data rejects.
        while (hexDigit(c.peek()) >= 0) {
            if (out->length == CANDUMP_DATA_MAX)
                return 0;
            const int hi = hexDigit(*c.p++);
            const int lo = hexDigit(c.peek());
            if (lo < 0)
                return 0; // an odd number of digits
            ++c.p;
            out->data[out->length++] = uint8_t(hi << 4 | lo);
        }
    }
    // Only spaces and one direction token may follow the data.
    if (!c.atEnd() && c.peek() != ' ' && c.peek() != '\t')
        return 0;
    c.skipSpaces();
    if (!c.atEnd()) {
        const char d = *c.p++;
        if (d != 'R' && d != 'T')
            return 0;
        out->direction = d;
        c.skipSpaces();
    }
    // Anything but spaces after the direction token rejects the line.
    return c.atEnd() ? 1 : 0;
}

size_t Candump_FormatLine(const struct CandumpRecord* r, char* buf, size_t size)
{
    static const char hex[] = "0123456789ABCDEF";
    if (!r || !buf || size == 0)
        return 0;
    // Holds 8 identifier digits, '#', 16 data digits, and room for 'R', one length digit and the
    // terminator.
    char body[8 + 1 + 2 * CANDUMP_DATA_MAX + 3];
    size_t p = 0;
    const int idDigits = r->extended ? 8 : 3;
    for (int i = idDigits - 1; i >= 0; --i)
        body[p++] = hex[(r->id >> (4 * i)) & 0xF];
    body[p++] = '#';
    if (r->remote) {
        // A remote frame's length is its requested data length: written after the R.
        body[p++] = 'R';
        if (r->length > 0)
            body[p++] = char('0' + std::min<uint32_t>(r->length, CANDUMP_DATA_MAX));
    } else {
        for (uint32_t i = 0; i < r->length && i < CANDUMP_DATA_MAX; ++i) {
            body[p++] = hex[r->data[i] >> 4];
            body[p++] = hex[r->data[i] & 0xF];
        }
    }
    body[p] = '\0';
    // A negative time is written as (0.000000).
    const long long t = r->timeUs < 0 ? 0 : (long long)r->timeUs;
    const int n = r->direction ? std::snprintf(buf, size, "(%lld.%06lld) %s %s %c", t / 1000000,
                                               t % 1000000, r->iface, body, r->direction)
                               : std::snprintf(buf, size, "(%lld.%06lld) %s %s", t / 1000000,
                                               t % 1000000, r->iface, body);
    // snprintf returns the length it wanted. The parse example above formats to 25 characters, so
    // it needs size 26 and gives 0 for size 25.
    return n > 0 && size_t(n) < size ? size_t(n) : 0;
}
