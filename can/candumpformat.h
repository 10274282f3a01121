/* The candump log line, as can-utils' candump -l and python-can write it:
 *   (SECONDS.MICROSECONDS) IFACE IIIIIIII#DATA
 * with a 3-digit standard or 8-digit extended identifier, DATA as 0 to 8 bytes in hex (or R
 * for a remote frame) and an optional direction token R or T after it. Plain C++, no Qt:
 * the simulator's replay and the console's log reader share it. */
#ifndef BRELVIK_CAN_CANDUMPFORMAT_H
#define BRELVIK_CAN_CANDUMPFORMAT_H

#include <cstddef>
#include <cstdint>

enum : uint32_t
{
    CANDUMP_IFACE_MAX = 32, /* longest interface name kept, without its terminator */
    CANDUMP_LINE_MAX = 256, /* longest line accepted, without its line break */
    CANDUMP_DATA_MAX = 8,   /* classic CAN only: a CAN FD line (##) is malformed */
};

struct CandumpRecord
{
    int64_t timeUs;                    /* the log's time, microseconds */
    char iface[CANDUMP_IFACE_MAX + 1]; /* NUL-terminated */
    uint32_t id;                       /* 11 or 29 bits */
    uint8_t extended;                  /* 1: 8-digit identifier */
    uint8_t remote;                    /* 1: remote frame, no data */
    uint8_t length;                    /* data bytes, 0..8 */
    uint8_t data[CANDUMP_DATA_MAX];    /* bytes past `length` are 0 */
    char direction;                    /* 'R' received, 'T' sent, 0 when the line has none */
};

/* Parses one line (without or with its trailing "\n" or "\r\n") into *out.
 * Returns 1 for a frame line, 0 for anything else (blank, comment, malformed, too long);
 * *out is then unspecified. Never reads past line[length - 1]; needs no terminator. */
int Candump_ParseLine(const char* line, size_t length, struct CandumpRecord* out);

/* Writes the line of *record (no line break) into buf of `size` bytes, NUL-terminated.
 * Returns the number of characters written, or 0 when buf is too small. */
size_t Candump_FormatLine(const struct CandumpRecord* record, char* buf, size_t size);

#endif
