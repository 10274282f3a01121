// Where virtual CAN adapters publish their sockets, and the checks that make the place safe.
#ifndef BRELVIK_PLATFORM_RUNTIMEDIR_H
#define BRELVIK_PLATFORM_RUNTIMEDIR_H

#include <string>

namespace brelvik {

std::string canRuntimeDir();
//  $XDG_RUNTIME_DIR/brelvik-can when the variable is set and not empty,
//  else /tmp/brelvik-can-<uid>.

bool isPrivateDir(const std::string& path);
//  True when path is a real directory (not a link) owned by this user with no
//  access for group or others.

bool ensurePrivateDir(const std::string& path);
//  Creates path with mode 0700 when missing. True when it is then private (isPrivateDir);
//  an existing directory owned by someone else or open to others is refused, never chmod-ed.

std::string adapterSocketPath(const std::string& adapterName);
//  canRuntimeDir() + "/" + adapterName.

bool peerIsSameUser(int connectedFd);
//  SO_PEERCRED check on a connected Unix-domain socket.

} // namespace brelvik

#endif
