// The CAN stack's receive path on frames of any identifier, claimed length and data, at any
// node address: an answer that is an object or a refusal code, no write past a buffer, an
// oversized frame dropped and counted, and a matched frame stored as it came.
#include "can/canstack.h"
#include "fakeadapter.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        FakeAdapter::install();
        CanStack_SetReceiveCallback([](uint32_t, uint32_t) {});
        return true;
    }();
    (void)installed;
    if (size < 1)
        return 0;
    CanStack_Init();
    CanStack_SetReceiveCallback([](uint32_t, uint32_t) {});
    CanStack_SetNodeAddress(data[0]);
    ++data;
    --size;

    constexpr size_t record = 4 + 1 + CAN_MAX_DATA;
    for (; size >= record; data += record, size -= record) {
        RawFrame f;
        std::memcpy(&f.identifier, data, 4);
        f.length = data[4];
        std::memcpy(f.data, data + 5, CAN_MAX_DATA);
        FakeAdapter::push(f);
        const uint32_t dropped = CanStack_OversizedFramesDropped();
        const uint32_t index = CanStack_Receive(0);
        if (f.length > CAN_MAX_DATA) {
            if (index < CAN_OBJECT_COUNT || CanStack_OversizedFramesDropped() != dropped + 1)
                abort();
            continue;
        }
        if (index == CAN_RX_READ_FAILED || index == CAN_RX_NO_MATCH)
            continue;
        MessageObject o;
        if (index >= CAN_OBJECT_COUNT || !CanStack_Snapshot(index, &o) || o.direction != 0)
            abort();
        if (o.length != f.length || std::memcmp(o.data, f.data, f.length) != 0)
            abort();
    }
    return 0;
}
