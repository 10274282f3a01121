// The kernel's own CAN interfaces (SocketCAN), as a PEAK USB adapter appears under Linux.
#ifndef BRELVIK_PLATFORM_SOCKETCAN_H
#define BRELVIK_PLATFORM_SOCKETCAN_H

#include "platform/deviceport.h"

#include <memory>

namespace brelvik {

std::unique_ptr<DevicePort> openFirstSocketCan();
//  A raw socket bound to the first CAN interface. Null when the kernel has no CAN support
//  or no CAN interface exists. The interface keeps the bitrate it was configured with.

} // namespace brelvik

#endif
