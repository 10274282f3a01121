/*
 * Implements the adapter layer's calls over the virtual adapters. ncConfig keeps per-name settings
 * in a global table. ncOpenObject opens an adapter with those settings, registers an NiObject
 * under a fresh handle and starts the port's reader thread, which runs NiObject::dispatch after
 * each wake-up to call the notification callback. ncRead and ncWrite convert between DevicePort
 * frames and the 22-byte record, and kick the reader when a notification may be due. Objects are
 * held by shared_ptr, so a call already holding one finishes safely while ncCloseObject drops the
 * handle and stops the reader.
 */
#include "platform/nican.h"

#include "platform/virtualadapter.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

using brelvik::DevicePort;
using brelvik::RawCanFrame;

namespace {

// Settings ncConfig stores per interface name; opening a name that was never configured uses these
// defaults, 500 kbit/s and a queue of 100 frames.
struct NiConfig
{
    uint32_t baudRate = 500000;
    // Becomes the reader's high-water mark: once this many frames wait, the device is not read
    // again until ncRead takes one.
    uint32_t readQueueLength = 100;
};

// One open interface. Its reader thread runs the notifications.
struct NiObject
{
    NiObjectHandle handle = 0;
    std::string name;
    std::unique_ptr<DevicePort> port;

    std::mutex lock; // guards the four members below
    NiNotifyCallback callback = nullptr;
    // Mask of NI_STATE_* bits the callback asked for last; 0 stops notifications until
    // ncCreateNotification sets a new mask.
    NiState desired = 0;
    void* refData = nullptr;
    // Set by each successful ncWrite and cleared when WRITE_SUCCESS is reported, so several writes
    // between two dispatches give one notification.
    bool writeDone = false;
    // Makes the loss reach the callback once, with state 0 and NI_ERR_DEVICE_LOST, and only after
    // the queue has drained.
    bool lossReported = false;

    bool dispatch();
};

std::mutex g_niLock; // guards g_configs, g_objects and g_nextHandle
std::map<std::string, NiConfig> g_configs;
// findObject hands out copies of these pointers, so an object erased by ncCloseObject stays alive
// for calls already running.
std::map<NiObjectHandle, std::shared_ptr<NiObject>> g_objects;
NiObjectHandle g_nextHandle = 1;

// Null for an unknown or closed handle; every caller turns that into NI_ERR_BAD_HANDLE.
std::shared_ptr<NiObject> findObject(NiObjectHandle handle)
{
    std::lock_guard<std::mutex> lock(g_niLock);
    auto it = g_objects.find(handle);
    return it == g_objects.end() ? nullptr : it->second;
}

bool validName(const char* name)
{
    // The name is spliced into the adapter name "nican-<name>", so it is limited to 16 characters
    // and must pass isSafeAdapterName.
    return name && std::strlen(name) <= 16 && brelvik::isSafeAdapterName(name);
}

// On the reader thread. Notifies while a desired state holds; a callback that takes no
// frame is asked again later rather than in a tight loop.
bool NiObject::dispatch()
{
    // Each pass copies the callback under the lock, works out which states hold and calls the
    // callback outside the lock, so the callback can call ncRead, ncWrite or ncCreateNotification
    // without blocking on this object's lock.
    for (;;) {
        NiNotifyCallback cb;
        void* ref;
        NiState state = 0;
        NiStatus status = NI_SUCCESS;
        {
            std::lock_guard<std::mutex> guard(lock);
            cb = callback;
            ref = refData;
            if (!cb || desired == 0)
                return false;
            if ((desired & NI_STATE_READ_AVAIL) && port->queued() > 0)
                state |= NI_STATE_READ_AVAIL;
            if ((desired & NI_STATE_WRITE_SUCCESS) && writeDone) {
                state |= NI_STATE_WRITE_SUCCESS;
                writeDone = false;
            }
            // No state holds: a lost device is reported only once the queue is empty, so every
            // frame received before the loss is read first.
            if (state == 0) {
                if (!port->lost() || port->queued() > 0 || lossReported)
                    return false;
                lossReported = true;
                status = NI_ERR_DEVICE_LOST;
            }
        }
        // The queue length before the call shows afterwards whether the callback took any frame.
        const size_t before = port->queued();
        const NiState next = cb(handle, state, status, ref);
        {
            std::lock_guard<std::mutex> guard(lock);
            desired = next;
        }
        // After an error report the loop ends; nothing is left to report.
        if (state == 0)
            return false;
        // The callback took nothing, so answering true makes the reader retry after its pause
        // instead of spinning. Example: 3 frames before and 3 after gives true; 2 after loops to
        // report again.
        if ((state & NI_STATE_READ_AVAIL) && port->queued() >= before)
            return true;
    }
}

// Steady-clock time in 100 ns units: 1 ms past the clock's epoch is 10000. The epoch is the
// clock's own, so only differences carry meaning.
uint64_t ticks100ns()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() /
                    100);
}

} // namespace

NiStatus ncConfig(const char* objName, uint32_t attrCount, const uint32_t* attrIds,
                  const uint32_t* attrValues)
{
    if (!validName(objName))
        return NI_ERR_BAD_NAME;
    if (attrCount > 0 && (!attrIds || !attrValues))
        return NI_ERR_NULL_POINTER;
    // Each call starts from the defaults, so an attribute left out reverts instead of keeping an
    // earlier call's value.
    NiConfig config;
    for (uint32_t i = 0; i < attrCount; ++i) {
        switch (attrIds[i]) {
        case NI_ATTR_BAUD_RATE:
            // Must be a whole number of kbit/s with a bitrate command: 500000 passes as 500, while
            // 500500 gives 500 but fails the remainder test.
            if (brelvik::slcanBitrateCommand(attrValues[i] / 1000).empty() ||
                attrValues[i] % 1000 != 0)
                return NI_ERR_BAD_VALUE;
            config.baudRate = attrValues[i];
            break;
        case NI_ATTR_READ_QUEUE_LENGTH:
            // A zero length would leave no room, so it is raised to 1.
            config.readQueueLength = attrValues[i] == 0 ? 1 : attrValues[i];
            break;
        case NI_ATTR_START_ON_OPEN:
        case NI_ATTR_WRITE_QUEUE_LENGTH:
        case NI_ATTR_STD_COMPARATOR:
        case NI_ATTR_STD_MASK:
        case NI_ATTR_EXT_COMPARATOR:
        case NI_ATTR_EXT_MASK:
        case NI_ATTR_REMOTE_FRAMES:
            break; // accepted; the virtual adapters always start open and pass every frame
        default:
            // An unknown attribute rejects the whole call and nothing is stored.
            return NI_ERR_BAD_ATTRIBUTE;
        }
    }
    // Replaces any earlier configuration of this name; it takes effect at the next open only.
    std::lock_guard<std::mutex> lock(g_niLock);
    g_configs[objName] = config;
    return NI_SUCCESS;
}

NiStatus ncOpenObject(const char* objName, NiObjectHandle* object)
{
    if (!object)
        return NI_ERR_NULL_POINTER;
    if (!validName(objName))
        return NI_ERR_BAD_NAME;
    NiConfig config;
    {
        std::lock_guard<std::mutex> lock(g_niLock);
        // A name can be open only once at a time.
        for (const auto& entry : g_objects) {
            if (entry.second->name == objName)
                return NI_ERR_ALREADY_OPEN;
        }
        auto it = g_configs.find(objName);
        if (it != g_configs.end())
            config = it->second;
    }
    auto obj = std::make_shared<NiObject>();
    obj->name = objName;
    // The baud rate goes over in kbit/s, 500000 as 500.
    obj->port =
        brelvik::openVirtualAdapter(std::string("nican-") + objName, config.baudRate / 1000);
    if (!obj->port)
        return NI_ERR_NO_DEVICE;
    {
        std::lock_guard<std::mutex> lock(g_niLock);
        obj->handle = g_nextHandle++;
        // Skips 0 when the counter wraps, so 0 is never handed out as a handle.
        if (g_nextHandle == 0)
            g_nextHandle = 1;
        g_objects[obj->handle] = obj;
    }
    NiObject* raw = obj.get(); // outlives the reader thread: ncCloseObject stops it first
    // dispatch is the reader's notify function; its answer decides whether the reader asks again
    // after a pause.
    obj->port->start(config.readQueueLength, [raw] { return raw->dispatch(); });
    *object = obj->handle;
    return NI_SUCCESS;
}

NiStatus ncCreateNotification(NiObjectHandle object, NiState desiredStates, int32_t timeout,
                              void* refData, NiNotifyCallback callback)
{
    std::shared_ptr<NiObject> obj = findObject(object);
    if (!obj)
        return NI_ERR_BAD_HANDLE;
    // Only the infinite time-out is accepted; any other value is refused before anything changes.
    if (timeout != -1)
        return NI_ERR_BAD_VALUE;
    {
        std::lock_guard<std::mutex> lock(obj->lock);
        obj->callback = callback;
        // A null callback clears the desired states, which ends notifications.
        obj->desired = callback ? desiredStates : 0;
        obj->refData = refData;
    }
    obj->port->kick(); // frames may already wait
    return NI_SUCCESS;
}

NiStatus ncRead(NiObjectHandle object, uint32_t size, void* record)
{
    if (!record)
        return NI_ERR_NULL_POINTER;
    if (size < sizeof(NiFrameRecord))
        return NI_ERR_BAD_SIZE;
    std::shared_ptr<NiObject> obj = findObject(object);
    if (!obj)
        return NI_ERR_BAD_HANDLE;
    RawCanFrame frame;
    // DEVICE_LOST comes only with an empty queue, so frames received before the loss are still
    // read.
    if (!obj->port->pop(&frame))
        return obj->port->lost() ? NI_ERR_DEVICE_LOST : NI_WARN_NO_NEW_DATA;
    NiFrameRecord out{};
    // Stamped when the frame is read, not when it arrived.
    const uint64_t ts = ticks100ns();
    std::memcpy(out.timestamp, &ts, sizeof ts);
    // Extended identifiers get the NI_EXTENDED_ID bit: 0x18FF1234 becomes 0x38FF1234.
    niSetRecordId(&out, frame.extended ? (frame.id | NI_EXTENDED_ID) : frame.id);
    out.frameType = 0;
    out.dataLength = frame.length;
    // All 8 data bytes are copied whatever the length; dataLength tells how many count.
    std::memcpy(out.data, frame.data, sizeof out.data);
    // Copied as bytes so the caller's buffer needs no alignment; only its first 22 bytes are
    // written.
    std::memcpy(record, &out, sizeof out);
    return NI_SUCCESS;
}

NiStatus ncWrite(NiObjectHandle object, uint32_t size, const void* record)
{
    if (!record)
        return NI_ERR_NULL_POINTER;
    if (size < sizeof(NiFrameRecord))
        return NI_ERR_BAD_SIZE;
    NiFrameRecord in;
    std::memcpy(&in, record, sizeof in);
    const uint32_t id = niRecordId(in);
    // The virtual adapters carry extended data frames only.
    if (!(id & NI_EXTENDED_ID) || in.frameType != 0 || in.dataLength > 8)
        return NI_ERR_BAD_FRAME;
    std::shared_ptr<NiObject> obj = findObject(object);
    if (!obj)
        return NI_ERR_BAD_HANDLE;
    RawCanFrame frame;
    // Masks to 29 bits, dropping the marker: 0x38FF1234 becomes 0x18FF1234.
    frame.id = id & 0x1FFFFFFFu;
    frame.length = in.dataLength;
    // Copies only dataLength bytes, already checked to be at most 8.
    std::memcpy(frame.data, in.data, in.dataLength);
    switch (obj->port->write(frame)) {
    case DevicePort::WriteResult::Sent:
        break;
    case DevicePort::WriteResult::Busy:
        return NI_ERR_WRITE_STALLED;
    case DevicePort::WriteResult::Gone:
        return NI_ERR_DEVICE_LOST;
    }
    // Recorded even if nobody asked, so a later request for WRITE_SUCCESS still sees this write.
    bool wanted;
    {
        std::lock_guard<std::mutex> lock(obj->lock);
        obj->writeDone = true;
        wanted = (obj->desired & NI_STATE_WRITE_SUCCESS) != 0;
    }
    // The reader is woken only when the callback wants write notices.
    if (wanted)
        obj->port->kick();
    return NI_SUCCESS;
}

NiStatus ncCloseObject(NiObjectHandle object)
{
    std::shared_ptr<NiObject> obj;
    {
        std::lock_guard<std::mutex> lock(g_niLock);
        auto it = g_objects.find(object);
        if (it == g_objects.end())
            return NI_ERR_BAD_HANDLE;
        obj = it->second;
        // Erased before the stop, so no new call finds the handle while the reader is stopped.
        g_objects.erase(it);
    }
    // The port itself goes with the last reference: a read or write running on another
    // thread may still hold one.
    obj->port->stop();
    return NI_SUCCESS;
}

NiStatus ncStatusToString(NiStatus status, uint32_t size, char* text)
{
    if (!text || size == 0)
        return NI_ERR_NULL_POINTER;
    const char* what;
    switch (status) {
    case NI_SUCCESS:
        what = "success";
        break;
    case NI_WARN_NO_NEW_DATA:
        what = "warning: no new frame in the read queue";
        break;
    case NI_ERR_BAD_NAME:
        what = "error: interface name not valid";
        break;
    case NI_ERR_BAD_ATTRIBUTE:
        what = "error: attribute not supported";
        break;
    case NI_ERR_BAD_VALUE:
        what = "error: attribute value not supported";
        break;
    case NI_ERR_NO_DEVICE:
        what = "error: interface not present or not answering";
        break;
    case NI_ERR_ALREADY_OPEN:
        what = "error: interface already open";
        break;
    case NI_ERR_BAD_HANDLE:
        what = "error: object handle not valid";
        break;
    case NI_ERR_BAD_SIZE:
        what = "error: buffer size too small";
        break;
    case NI_ERR_BAD_FRAME:
        what = "error: frame not valid for this interface";
        break;
    case NI_ERR_DEVICE_LOST:
        what = "error: connection to the interface lost";
        break;
    case NI_ERR_NULL_POINTER:
        what = "error: null pointer argument";
        break;
    case NI_ERR_WRITE_STALLED:
        what = "error: the interface does not take frames";
        break;
    default:
        // Unlisted statuses follow the sign convention: -20 gives "error: unknown status", 20
        // "warning: unknown status".
        what = status < 0 ? "error: unknown status" : "warning: unknown status";
        break;
    }
    // snprintf cuts the text to size - 1 characters and terminates it, so a short buffer still
    // succeeds with a shortened message.
    std::snprintf(text, size, "NI-CAN status %d: %s", int(status), what);
    return NI_SUCCESS;
}
