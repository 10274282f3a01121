// A virtual CAN adapter: a Unix-domain socket in the private runtime directory, spoken to in
// the serial-line CAN protocol as a USB serial adapter would be.
#ifndef BRELVIK_PLATFORM_VIRTUALADAPTER_H
#define BRELVIK_PLATFORM_VIRTUALADAPTER_H

#include "platform/deviceport.h"

#include <memory>
#include <string>

namespace brelvik {

std::unique_ptr<DevicePort> openVirtualAdapter(const std::string& adapterName, uint32_t kbps);
//  Connects to canRuntimeDir()/adapterName, selects the bitrate and opens the channel.
//  Null when the adapter is absent, refuses, does not answer in time, or is not safe to use:
//  the directory must be private to this user and the peer must run as this user.
//  The returned port is not started yet.

bool isSafeAdapterName(const std::string& adapterName);
//  Letters, digits and '-' only, so that a name can never leave the runtime directory.

} // namespace brelvik

#endif
