// The adapter stand-ins' SLCAN reader on arbitrary device bytes: never out of bounds, and
// the same events whether the bytes come at once or one by one.
#include "platform/slcan.h"

#include <cstdlib>
#include <cstring>
#include <vector>

using brelvik::SlcanParser;

namespace {

// Two events match when their kinds match; frame fields are compared only for Frame events, and
// all 8 data bytes are compared whatever the length, so bytes past the length must agree too.
bool sameEvent(const SlcanParser::Event& a, const SlcanParser::Event& b)
{
    return a.kind == b.kind && (a.kind != SlcanParser::Frame ||
                                (a.frame.id == b.frame.id && a.frame.length == b.frame.length &&
                                 a.frame.extended == b.frame.extended &&
                                 std::memcmp(a.frame.data, b.frame.data, 8) == 0));
}

// Feeds the input in chunks of step bytes and drains every ready event after each chunk. For size
// 5 and step 2 the feeds are 2, 2 and 1 bytes; a step equal to size is a single feed.
std::vector<SlcanParser::Event> events(const uint8_t* data, size_t size, size_t step)
{
    SlcanParser parser;
    std::vector<SlcanParser::Event> out;
    for (size_t at = 0; at < size; at += step) {
        parser.feed(reinterpret_cast<const char*>(data) + at, std::min(step, size - at));
        SlcanParser::Event ev;
        while (parser.next(&ev))
            out.push_back(ev);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // One feed of the whole input against one feed per byte; any state the parser keeps between
    // feeds has to give the same event list both ways.
    const auto whole = events(data, size, size);
    const auto bytewise = events(data, size, 1);
    if (whole.size() != bytewise.size())
        abort();
    for (size_t i = 0; i < whole.size(); ++i) {
        if (!sameEvent(whole[i], bytewise[i]))
            abort();
        // Frame identifiers must fit 11 bits when standard (0x7FF) and 29 bits when extended
        // (0x1FFFFFFF).
        const auto& f = whole[i].frame;
        if (whole[i].kind == SlcanParser::Frame && f.id > (f.extended ? 0x1FFFFFFFu : 0x7FFu))
            abort();
    }
    return 0;
}
