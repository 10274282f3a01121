/*
 * Locates the per-user directory that holds virtual adapter sockets, and checks that both the
 * directory and a connected peer belong to the current user. ensurePrivateDir and isPrivateDir
 * refuse a directory that is a link, is owned by another user, or is open to group or others.
 */
#include "platform/runtimedir.h"

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelvik {

std::string canRuntimeDir()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg)
        return std::string(xdg) + "/brelvik-can";
    return "/tmp/brelvik-can-" + std::to_string(::getuid());
}

bool isPrivateDir(const std::string& path)
{
    struct stat st;
    // lstat does not follow a symbolic link, so a link fails the S_ISDIR test.
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool ensurePrivateDir(const std::string& path)
{
    // EEXIST is accepted here; the existing path is then judged by isPrivateDir and is never
    // changed.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateDir(path);
}

std::string adapterSocketPath(const std::string& adapterName)
{
    return canRuntimeDir() + "/" + adapterName;
}

bool peerIsSameUser(int connectedFd)
{
    struct ucred cred;
    socklen_t len = sizeof cred;
    // A failed query counts as a different user.
    if (::getsockopt(connectedFd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

} // namespace brelvik
