#include "platform/virtualadapter.h"

#include "platform/runtimedir.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brelvik {

namespace {

// How long the device may take to answer one setup command.
constexpr int kAnswerTimeoutMs = 3000;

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
        sendAll(fd, "C\r"); // courtesy only: the device may already be gone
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

    bool write(const RawCanFrame& frame) override
    {
        if (lost() || frame.length > 8)
            return false;
        std::lock_guard<std::mutex> lock(writeLock);
        return sendAll(fd, slcanFrame(frame));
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
