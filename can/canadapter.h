// The adapter layer: the only code that talks to CAN hardware. On every (re)initialisation
// of the stack it closes what is open, probes the NI-CAN interfaces CAN0..CAN9, then the
// first PCAN USB channel, and gives the stack one receive context and one send routine.
// Install it with CanStack_SetAdapter(Can_LayerOps()) before the first CanStack_Init().
//
// Threads: open and close run on the thread that initialises the stack (the GUI thread,
// and the exit handler after it); reads run on the receive context; sends on the GUI
// thread or the parameter worker. No thread of the layer outlives Can_Close or exit.
#ifndef BRELVIK_CAN_CANADAPTER_H
#define BRELVIK_CAN_CANADAPTER_H

#include "can/canstack.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

enum : uint8_t
{
    ADAPTER_NICAN = 0,
    ADAPTER_PCAN = 2,
    ADAPTER_NONE = 255,
};

// Which adapter is open. Written by open and close, read by the receive context and the
// senders, hence atomic.
extern std::atomic<uint8_t> adapterKind;

bool Can_NicanBitrate(uint32_t code, uint16_t* kbps);
bool Can_PcanBitrate(uint32_t code, uint16_t* btr0btr1);
//  Bitrate codes 1..5 are 125, 250, 500, 800 and 1000 kbit/s. Any other code answers
//  false and gives the 500 kbit/s value.

void Can_Close(void);
bool Can_PrepareSettings(uint32_t code, AdapterSettings* settings);
//  Closes the open adapter and stores `code` in settings->bitrate. Always true.
void Can_Open(AdapterSettings* settings);
//  Probes and opens; on success writes the adapter's settings back and hands its node mask
//  to the stack, else raises AdapterError.
void Can_Send(uint32_t handle, uint32_t channel);
bool Can_ReadFrame(uint32_t* identifier, uint32_t* length, uint8_t data[CAN_MAX_DATA]);
//  One received frame; `length` is what the device claimed, at most 8 bytes are written.
void Can_RefreshFilters(const MessageObject* table, size_t count);
bool Can_IsOpen(void);
std::string Can_AdapterName(void);
//  The open adapter for the user ("NI-CAN CAN0", "PCAN-USB"); empty when none is open.
bool Can_DeviceLost(void);
//  True when the open adapter reported itself gone (unplugged): only a reconnection helps.

const CanAdapterOps* Can_LayerOps(void);

void Can_ReceiveAll(void);
//  For the receive contexts: runs CanStack_Receive until the open device has no frame left.

#endif
