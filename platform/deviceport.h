// One open CAN device behind a file descriptor, with the reader thread and the bounded
// receive queue shared by the vendor-library stand-ins.
#ifndef BRELVIK_PLATFORM_DEVICEPORT_H
#define BRELVIK_PLATFORM_DEVICEPORT_H

#include "platform/slcan.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brelvik {

class DevicePort
{
public:
    // Runs on the reader thread after every wake-up (frames queued, device lost, kick()).
    // Answers true to be called again after a short pause even without news, for a consumer
    // that could not take the queued frames yet.
    using Notify = std::function<bool()>;

    virtual ~DevicePort();
    DevicePort(const DevicePort&) = delete;
    DevicePort& operator=(const DevicePort&) = delete;

    void start(size_t highWater, Notify notify);
    //  Starts the reader thread. It stops reading the device while `highWater` frames wait,
    //  so a slow consumer slows the device down instead of losing frames.
    void stop();
    //  Stops and joins the reader thread; never call it from `notify`.
    void kick();
    //  Wakes the reader thread so that it runs `notify` once more.

    bool pop(RawCanFrame* out);
    size_t queued() const;
    bool lost() const { return deviceLost.load(); }

    enum class WriteResult
    {
        Sent,
        Busy, // the device has not taken what it was sent for too long; this frame is dropped
        Gone,
    };
    virtual WriteResult write(const RawCanFrame& frame) = 0;
    //  Sends one extended frame. Never waits for the device: the callers are the GUI thread
    //  and the parameter worker, and a device that stops reading must not stop them.

protected:
    explicit DevicePort(int fd);
    virtual bool readAvailable(std::vector<RawCanFrame>* out) = 0;
    //  Called on the reader thread when the descriptor is readable: appends what it decoded.
    //  False when the device has gone away.

    const int fd;
    std::mutex writeLock; // serialises writers to `fd` (GUI thread and parameter worker)

private:
    void run();

    mutable std::mutex queueLock; // guards `frames`
    std::deque<RawCanFrame> frames;
    size_t highWater = 1;
    Notify notify;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<bool> deviceLost{false};
    std::thread reader;
};

} // namespace brelvik

#endif
