/*
 * Simulates serial-line CAN adapters as Unix stream sockets that the adapter layer connects to,
 * with helpers for the runtime directory, thread counting and stderr capture. Public calls change
 * the shared device list under one mutex and then signal an eventfd. A single background thread
 * rebuilds its poll set from that list on each wake, accepts connections, records incoming bytes,
 * answers each carriage-return-terminated command and drains queued output as the peer reads. A
 * new connection discards the previous client's pending command and output.
 */
#include "virtualdevices.h"

#include "platform/runtimedir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

VirtualDevices::VirtualDevices() : wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    thread = std::thread([this] { run(); });
}

VirtualDevices::~VirtualDevices()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // stopping is set under the lock and then wake() is called, so run() sees it at the top of
        // its next pass even if it was blocked in poll.
        stopping = true;
    }
    wake();
    thread.join();
    // Descriptors are closed and socket files removed only after join, so the serving thread never
    // polls a closed descriptor.
    for (Device& d : devices) {
        if (d.clientFd >= 0)
            ::close(d.clientFd);
        ::close(d.listenFd);
        ::unlink(brelvik::adapterSocketPath(d.name).c_str());
    }
    ::close(wakeFd);
}

bool VirtualDevices::add(const std::string& name, Mode mode)
{
    // A socket file left by an earlier run would make bind fail, so it is removed first.
    const std::string path = brelvik::adapterSocketPath(name);
    ::unlink(path.c_str());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, hence >= rather than >.
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 4) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        Device d;
        d.name = name;
        d.mode = mode;
        d.listenFd = fd;
        devices.push_back(d);
    }
    // Wakes run() so the new listening descriptor joins its poll set at once.
    wake();
    return true;
}

std::vector<std::string> VirtualDevices::connections() const
{
    std::lock_guard<std::mutex> guard(lock);
    return log;
}

std::string VirtualDevices::received(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(lock);
    for (const Device& d : devices) {
        if (d.name == name)
            return d.received;
    }
    return std::string();
}

void VirtualDevices::clearReceived()
{
    std::lock_guard<std::mutex> guard(lock);
    for (Device& d : devices)
        d.received.clear();
}

// Bytes for an unknown name are dropped. For a known device they wait in output until a client is
// connected and reads them.
void VirtualDevices::write(const std::string& name, const std::string& bytes)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        for (Device& d : devices) {
            if (d.name == name)
                d.output += bytes;
        }
    }
    wake();
}

void VirtualDevices::setReading(const std::string& name, bool reading)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        for (Device& d : devices) {
            if (d.name == name)
                d.reading = reading;
        }
    }
    wake();
}

void VirtualDevices::wake()
{
    const uint64_t one = 1;
    if (::write(wakeFd, &one, sizeof one) < 0) {
        // Already pending.
    }
}

void VirtualDevices::run()
{
    for (;;) {
        // The poll set is rebuilt on each pass from the current device list: wakeFd first, then
        // the listening and client descriptors of each device.
        std::vector<pollfd> fds;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (stopping)
                return;
            fds.push_back({wakeFd, POLLIN, 0});
            for (const Device& d : devices) {
                fds.push_back({d.listenFd, POLLIN, 0});
                const short events =
                    short((d.reading ? POLLIN : 0) | (d.output.empty() ? 0 : POLLOUT));
                // poll ignores a negative fd, so an unconnected device watches only its listening
                // socket. POLLIN is requested only while reading, and POLLOUT only while output is
                // pending.
                fds.push_back({d.clientFd, d.clientFd >= 0 ? events : short(0), 0});
            }
        }
        // Blocks until a wake, a connection or client I/O. Any error except EINTR ends the thread.
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        uint64_t count;
        // Draining the eventfd counter keeps the next poll from returning at once.
        if (::read(wakeFd, &count, sizeof count) < 0) {
            // Nothing pending.
        }
        std::lock_guard<std::mutex> guard(lock);
        // Every device is served after any wake, whichever descriptor fired; each step in serve()
        // is non-blocking.
        for (Device& d : devices)
            serve(d);
    }
}

// Caller holds `lock`. Every descriptor is non-blocking.
void VirtualDevices::serve(Device& d)
{
    // A new connection replaces any old client, discards that client's partial command and unsent
    // output, and is logged for connections().
    const int client = ::accept4(d.listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client >= 0) {
        if (d.clientFd >= 0)
            ::close(d.clientFd);
        d.clientFd = client;
        d.command.clear();
        d.output.clear();
        log.push_back(d.name);
    }
    if (d.clientFd < 0)
        return;
    char buf[4096];
    // Reads until the socket is empty. A zero-length read or a hard error means the peer left, so
    // the client is closed and this pass ends.
    while (d.reading) {
        const ssize_t n = ::recv(d.clientFd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            ::close(d.clientFd);
            d.clientFd = -1;
            return;
        }
        if (n < 0)
            break;
        d.received.append(buf, size_t(n));
        d.command.append(buf, size_t(n));
    }
    size_t end;
    // Each '\r'-terminated command gets one answer: "\r" in Answer mode for S4 to S8, O, C or any
    // T line, and "\a" otherwise. For example, "S6\rX\r" yields "\r\a".
    while ((end = d.command.find('\r')) != std::string::npos) {
        const std::string cmd = d.command.substr(0, end);
        d.command.erase(0, end + 1);
        const bool known = cmd == "S4" || cmd == "S5" || cmd == "S6" || cmd == "S7" ||
                           cmd == "S8" || cmd == "O" || cmd == "C" ||
                           (!cmd.empty() && cmd[0] == 'T');
        d.output += (d.mode == Answer && known) ? "\r" : "\a";
    }
    while (!d.output.empty()) {
        // MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE. A short or failed send leaves
        // the rest queued for the next POLLOUT.
        const ssize_t n = ::send(d.clientFd, d.output.data(), d.output.size(), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        d.output.erase(0, size_t(n));
    }
}

std::string deviceFrame(uint32_t id, const std::vector<uint8_t>& data)
{
    char text[64];
    // Example: id 0x3300007 with bytes {0x34, 0x12} gives "T033000072", then "3412", then "\r".
    // Eight data bytes take 26 characters, well inside the 64-byte buffer.
    int n = std::snprintf(text, sizeof text, "T%08X%u", unsigned(id), unsigned(data.size()));
    for (uint8_t b : data)
        n += std::snprintf(text + n, sizeof text - size_t(n), "%02x", unsigned(b));
    return std::string(text, size_t(n)) + "\r";
}

bool prepareRuntimeDir(mode_t mode)
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // An unset or empty variable fails at once. Both mkdir results are ignored, and the final
    // chown and chmod decide the result.
    if (!xdg || !*xdg)
        return false;
    ::mkdir(xdg, 0700);
    const std::string dir = brelvik::canRuntimeDir();
    ::mkdir(dir.c_str(), 0700);
    // Entries left over in the adapters' directory are unlinked, so it starts empty.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                ::unlink((dir + "/" + e->d_name).c_str());
        }
        ::closedir(d);
    }
    return ::chown(dir.c_str(), ::getuid(), ::getgid()) == 0 && ::chmod(dir.c_str(), mode) == 0;
}

int threadCount()
{
    int count = 0;
    // Each entry of /proc/self/task is one thread of the process. Dot entries are skipped, and 0
    // is returned if the directory cannot be opened.
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] != '.')
                ++count;
        }
        ::closedir(d);
    }
    return count;
}

StderrCapture::StderrCapture()
{
    char name[] = "/tmp/brelvik-stderr-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return;
    path = name;
    // stderr is flushed before the swap so earlier buffered text still reaches the original
    // stream.
    std::fflush(stderr);
    // saved keeps the original descriptor 2. It stays -1 if mkstemp failed, and text() then
    // returns empty without touching descriptor 2.
    saved = ::dup(2);
    ::dup2(fd, 2);
    ::close(fd);
}

StderrCapture::~StderrCapture()
{
    text();
}

std::string StderrCapture::text()
{
    if (saved < 0)
        return std::string();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // Resetting saved makes any later call, including the destructor's, return an empty string.
    saved = -1;
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
    }
    ::unlink(path.c_str());
    return out;
}
