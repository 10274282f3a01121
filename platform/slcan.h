// The serial-line CAN (Lawicel) text protocol spoken by the virtual adapters: commands end
// with '\r', the device answers '\r' (done) or '\a' (refused), and received frames come as
// "Tiiiiiiiil<data>\r" lines.
#ifndef BRELVIK_PLATFORM_SLCAN_H
#define BRELVIK_PLATFORM_SLCAN_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace brelvik {

struct RawCanFrame
{
    uint32_t id = 0;
    uint8_t length = 0; // as the device claimed it; only the first 8 data bytes exist
    uint8_t data[8] = {};
    bool extended = true;
};

std::string slcanBitrateCommand(uint32_t kbps);
//  "S4\r" .. "S8\r" for 125, 250, 500, 800 and 1000 kbit/s; empty for any other rate.

std::string slcanFrame(const RawCanFrame& frame);
//  "T" + 8 hex digits of the 29-bit identifier + the length digit + the data, then '\r'.
//  Upper-case hex. The caller keeps length within 0..8.

class SlcanParser
{
public:
    enum Kind
    {
        Ack,
        Refusal,
        Frame,
        Junk
    };
    struct Event
    {
        Kind kind = Junk;
        RawCanFrame frame;
    };

    void feed(const char* bytes, size_t count);
    bool next(Event* event);
    //  Takes the next complete answer or frame out of the buffer; false when none is complete.
    //  The events do not depend on how the bytes were split between feed() calls. A line
    //  longer than any valid one is junk up to its terminator; an identifier wider than its
    //  format is junk; a '\n' after a terminator is ignored.

private:
    std::string buffer;
    size_t pos = 0;
    bool overlong = false; // part of the current line was dropped for its length
};

} // namespace brelvik

#endif
