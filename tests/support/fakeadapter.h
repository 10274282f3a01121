// A stand-in for the adapter layer: queues frames for CanStack_Receive to read and records
// what the stack sends. Install it with FakeAdapter::install() before CanStack_Init.
#ifndef BRELVIK_TESTS_FAKEADAPTER_H
#define BRELVIK_TESTS_FAKEADAPTER_H

#include "can/canstack.h"

#include <cstdint>
#include <vector>

struct RawFrame
{
    uint32_t identifier = 0;
    uint32_t length = 0;
    uint8_t data[CAN_MAX_DATA] = {};
};

namespace FakeAdapter {

void install();
void setOpenFails(bool fails);
// While set, every send raises AdapterError as a device that cannot transmit does.
void setSendFails(bool fails);
void push(const RawFrame& frame);
void push(uint32_t identifier, std::vector<uint8_t> data);
std::vector<RawFrame> sent();
void clearSent();
uint32_t openCount();
uint32_t lastBitrateCode();

} // namespace FakeAdapter

#endif
