#include "platform/virtualadapter.h"

#include "platform/runtimedir.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brelvik {

namespace {

// How long the device may take to answer one setup command.
constexpr int kAnswerTimeoutMs = 3000;

// How long a device may leave the bytes it was sent untaken before a send counts as failed:
// far above the scheduling delays of a live bus process, far below the converter's 2 s
// communication time-out.
constexpr auto kStallLimit = std::chrono::milliseconds(500);

// The most bytes kept back for a device that could not take them at once: about 35 frames.
constexpr size_t kMaxPending = 1024;

// Bytes sent on `fd` that the peer has not read yet; 0 when the kernel cannot tell.
size_t unreadBytes(int fd)
{
    int n = 0;
    return ::ioctl(fd, SIOCOUTQ, &n) == 0 && n > 0 ? size_t(n) : 0;
}

// Hands as much of `bytes` to the socket as it takes now and removes it from `bytes`.
// False when the connection is broken.
bool sendSome(int fd, std::string* bytes)
{
    while (!bytes->empty()) {
        const ssize_t n = ::send(fd, bytes->data(), bytes->size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (n <= 0)
            return false;
        bytes->erase(0, size_t(n));
    }
    return true;
}

// Only for the setup commands, before the port is handed out.
bool sendAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kAnswerTimeoutMs) <= 0)
                return false;
            continue;
        }
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

class VirtualAdapterPort : public DevicePort
{
public:
    explicit VirtualAdapterPort(int fd) : DevicePort(fd) {}
    ~VirtualAdapterPort() override
    {
        stop();
        std::lock_guard<std::mutex> lock(writeLock);
        // Courtesy only, and never waited for: the device may be gone or stalled.
        pending += "C\r";
        sendSome(fd, &pending);
    }

    // Sends a command and waits for its answer; frames that arrive meanwhile belong to no
    // open channel yet and are dropped. Only used before the reader thread starts.
    bool command(const std::string& text)
    {
        if (!sendAll(fd, text))
            return false;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
        for (;;) {
            SlcanParser::Event ev;
            while (parser.next(&ev)) {
                if (ev.kind == SlcanParser::Ack)
                    return true;
                if (ev.kind == SlcanParser::Refusal)
                    return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return false;
            pollfd p{fd, POLLIN, 0};
            const int n = ::poll(&p, 1, int(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            char buf[256];
            const ssize_t got = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (got <= 0 && !(got < 0 && (errno == EAGAIN || errno == EINTR)))
                return false;
            if (got > 0)
                parser.feed(buf, size_t(got));
        }
    }

    // A frame the socket cannot take whole waits in `pending` for the next send, so a line
    // is never cut. The device counts as stalled, and sends fail, once it has taken none of
    // what it was sent for kStallLimit; the kernel then holds at most that much, and the
    // first send after the device reads again goes through.
    WriteResult write(const RawCanFrame& frame) override
    {
        if (lost() || frame.length > 8)
            return WriteResult::Gone;
        std::lock_guard<std::mutex> lock(writeLock);
        const auto now = std::chrono::steady_clock::now();
        const size_t unread = unreadBytes(fd);
        if ((unread == 0 && pending.empty()) || unread < unreadAfterLastSend)
            lastProgress = now;
        unreadAfterLastSend = unread;
        if (now - lastProgress > kStallLimit)
            return WriteResult::Busy;
        const std::string line = slcanFrame(frame);
        if (pending.size() + line.size() > kMaxPending)
            return WriteResult::Busy;
        pending += line;
        if (!sendSome(fd, &pending))
            return WriteResult::Gone;
        unreadAfterLastSend = unreadBytes(fd);
        return WriteResult::Sent;
    }

protected:
    bool readAvailable(std::vector<RawCanFrame>* out) override
    {
        char buf[4096];
        const ssize_t got = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (got == 0)
            return false;
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        parser.feed(buf, size_t(got));
        SlcanParser::Event ev;
        while (parser.next(&ev)) {
            // Acknowledgements of our transmissions need no action; a refused transmission
            // is not reported back by this kind of adapter either.
            if (ev.kind == SlcanParser::Frame)
                out->push_back(ev.frame);
        }
        return true;
    }

private:
    SlcanParser parser; // setup thread before start(), then the reader thread only

    // Under writeLock.
    std::string pending;
    size_t unreadAfterLastSend = 0;
    std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
};

} // namespace

bool isSafeAdapterName(const std::string& name)
{
    if (name.empty() || name.size() > 32)
        return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::unique_ptr<DevicePort> openVirtualAdapter(const std::string& adapterName, uint32_t kbps)
{
    const std::string bitrate = slcanBitrateCommand(kbps);
    if (bitrate.empty() || !isSafeAdapterName(adapterName))
        return nullptr;
    // Anyone who can write into the directory could stand in for the adapter.
    if (!isPrivateDir(canRuntimeDir()))
        return nullptr;
    const std::string path = adapterSocketPath(adapterName);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return nullptr;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        !peerIsSameUser(fd)) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<VirtualAdapterPort> port(new VirtualAdapterPort(fd));
    if (!port->command(bitrate) || !port->command("O\r"))
        return nullptr;
    return port;
}

} // namespace brelvik
