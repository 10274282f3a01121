#include "platform/deviceport.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace brelvik {

namespace {

// Pause before asking a consumer again that could not take its frames yet.
constexpr int kRetryMs = 10;

} // namespace

DevicePort::DevicePort(int fd) : fd(fd), wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

DevicePort::~DevicePort()
{
    stop();
    if (wakeFd >= 0)
        ::close(wakeFd);
    if (fd >= 0)
        ::close(fd);
}

void DevicePort::start(size_t limit, Notify fn)
{
    if (reader.joinable())
        return;
    highWater = limit == 0 ? 1 : limit;
    notify = std::move(fn);
    stopping = false;
    reader = std::thread([this] { run(); });
}

void DevicePort::stop()
{
    if (!reader.joinable())
        return;
    stopping = true;
    kick();
    reader.join();
}

void DevicePort::kick()
{
    const uint64_t one = 1;
    if (wakeFd >= 0 && ::write(wakeFd, &one, sizeof one) < 0) {
        // The counter is already non-zero: the reader wakes anyway.
    }
}

bool DevicePort::pop(RawCanFrame* out)
{
    bool wasFull;
    {
        std::lock_guard<std::mutex> lock(queueLock);
        if (frames.empty())
            return false;
        wasFull = frames.size() >= highWater;
        *out = frames.front();
        frames.pop_front();
    }
    if (wasFull)
        kick(); // the reader paused the device; there is room again
    return true;
}

size_t DevicePort::queued() const
{
    std::lock_guard<std::mutex> lock(queueLock);
    return frames.size();
}

void DevicePort::run()
{
    bool retry = false;
    std::vector<RawCanFrame> decoded;
    while (!stopping.load()) {
        bool room;
        {
            std::lock_guard<std::mutex> lock(queueLock);
            room = frames.size() < highWater;
        }
        // A lost device is no longer polled: its hang-up would wake poll() forever.
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {room && !deviceLost ? fd : -1, POLLIN, 0}};
        const int n = ::poll(fds, 2, retry ? kRetryMs : -1);
        if (n < 0 && errno != EINTR) {
            // Cannot wait any more: report the device as gone rather than spin.
            deviceLost = true;
            if (notify)
                notify();
            break;
        }
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            if (::read(wakeFd, &count, sizeof count) < 0) {
                // Nothing to clear.
            }
        }
        if (stopping.load())
            break;
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            decoded.clear();
            const bool alive = readAvailable(&decoded);
            if (!decoded.empty()) {
                std::lock_guard<std::mutex> lock(queueLock);
                frames.insert(frames.end(), decoded.begin(), decoded.end());
            }
            if (!alive)
                deviceLost = true;
        }
        retry = notify ? notify() : false;
    }
}

} // namespace brelvik
