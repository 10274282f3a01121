// The NI-CAN side of the adapter layer.
#ifndef BRELVIK_CAN_CANADAPTER_NICAN_H
#define BRELVIK_CAN_CANADAPTER_NICAN_H

#include "platform/nican.h"

#include <cstdint>

void Nican_SelectInterface(int number);
const char* Nican_InterfaceName(void);
//  The selected interface's name ("CAN0".."CAN9"); only the opening thread changes it.
//  Sets the interface name buffer to "CAN<number>" for the next InitCanAModule.
int InitCanAModule(uint32_t bitrateKbps, uint32_t mask);
//  Configures and opens the selected interface and starts its notifications. 1 when every
//  call succeeded, else -1 with nothing left open.
NiState RX_Event_NotificationCallBack(NiObjectHandle object, NiState state, NiStatus status,
                                      void* reference);
void CAN_CVI_SendFrame(uint32_t handle, uint32_t channel);
bool Nican_ReadFrame(uint32_t* identifier, uint32_t* length, uint8_t data[8]);
bool Nican_DeviceLost(void);
//  True once the interface reported itself gone, until it is closed.
void Nican_Close(void);

#endif
