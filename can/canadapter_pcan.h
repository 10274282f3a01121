// The PCAN-Basic side of the adapter layer.
#ifndef BRELVIK_CAN_CANADAPTER_PCAN_H
#define BRELVIK_CAN_CANADAPTER_PCAN_H

#include "can/canstack.h"
#include "platform/pcanbasic.h"

int Pcan_Init(AdapterSettings* settings);
//  Initialises the first USB channel and starts the receive thread: 1, or -1 with nothing
//  left open.
TPCANStatus Pcan_SendFrame(uint32_t handle, uint32_t channel);
void Pcan_ReceiveThread(void);
bool Pcan_ReadFrame(uint32_t* identifier, uint32_t* length, uint8_t data[8]);
bool Pcan_DeviceLost(void);
//  True once the device reported itself gone, until the next Pcan_Init.
void Pcan_Close(void);
//  Stops and joins the receive thread, then uninitialises the channel.

#endif
