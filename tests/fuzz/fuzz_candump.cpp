// The candump line reader on arbitrary bytes: never reads outside the line, and a line it
// accepts is written back to a line that reads as the same frame.
#include "can/candumpformat.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so reading one byte past the line is caught.
    std::vector<char> line(data, data + size);
    CandumpRecord r;
    if (!Candump_ParseLine(line.data(), line.size(), &r))
        return 0;
    if (r.length > CANDUMP_DATA_MAX)
        std::abort();
    char out[CANDUMP_LINE_MAX + 64];
    const size_t n = Candump_FormatLine(&r, out, sizeof out);
    if (n == 0)
        std::abort();
    CandumpRecord back;
    if (!Candump_ParseLine(out, n, &back) || back.id != r.id || back.length != r.length ||
        back.extended != r.extended || back.remote != r.remote ||
        std::memcmp(back.data, r.data, CANDUMP_DATA_MAX) != 0 ||
        std::strcmp(back.iface, r.iface) != 0)
        std::abort();
    return 0;
}
