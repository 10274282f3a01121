// One classic CAN frame as it travels over the virtual bus.
#ifndef BRELVIK_SIM_CANMESSAGE_H
#define BRELVIK_SIM_CANMESSAGE_H

#include <cstdint>
#include <cstring>

struct CanMessage
{
    uint32_t id = 0;
    bool extended = true;
    bool remote = false;
    uint8_t length = 0;
    uint8_t data[8] = {};

    bool operator==(const CanMessage& o) const
    {
        return id == o.id && extended == o.extended && remote == o.remote && length == o.length &&
               (remote || std::memcmp(data, o.data, length) == 0);
    }
};

#endif
