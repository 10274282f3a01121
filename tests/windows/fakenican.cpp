// A stand-in for the NI-CAN library in the Windows tests, built as "NICAN.dll": the
// functions the adapter layer imports, exported only at their ordinals (nican.def), over
// one simulated interface. Like a device, it notifies from a thread of its own while a
// received frame waits or after a write, and reports an error with state 0. The test
// drives it through the FakeNi_* functions, exported by name, and reads back a log of
// every call.
#include "fakelog.h"
#include "platform/nican.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The only handle open ever returns and every call must pass back; 0 means no object is open.
constexpr NiObjectHandle kHandle = 7;

// State of the single simulated interface, shared by the exported calls and the notifier thread.
struct Device
{
    std::mutex lock; // guards every member below
    std::condition_variable wake;
    std::string present; // the one interface name that opens
    std::string log;
    NiObjectHandle open = 0;
    NiNotifyCallback callback = nullptr;
    void* refData = nullptr;
    // The states the callback asked for; 0 stops every notification, including failures, until
    // fakeCreateNotification sets it again.
    NiState desired = 0;
    std::deque<NiFrameRecord> received;
    // Set by each write and cleared when reported, so several writes before the notifier runs give
    // one WRITE_SUCCESS.
    bool writeDone = false;
    // A pending error, reported once with state 0; a later FakeNi_Fail overwrites one not yet
    // reported.
    NiStatus failure = NI_SUCCESS;
    bool stopping = false;
    std::thread notifier;
};

// Never destroyed: a thread object must not be torn down while the DLL unloads.
Device& device()
{
    // Allocated and never deleted, so no destructor runs for the thread member at unload.
    static Device* d = new Device;
    return *d;
}

bool somethingToNotify(const Device& d)
{
    if (!d.callback || d.desired == 0)
        return false;
    // A pending failure wakes the notifier whatever bits are desired, as long as a callback is
    // registered and desired is nonzero.
    return d.failure != NI_SUCCESS || ((d.desired & NI_STATE_READ_AVAIL) && !d.received.empty()) ||
           ((d.desired & NI_STATE_WRITE_SUCCESS) && d.writeDone);
}

void notifierThread()
{
    Device& d = device();
    std::unique_lock<std::mutex> guard(d.lock);
    for (;;) {
        d.wake.wait(guard, [&] { return d.stopping || somethingToNotify(d); });
        if (d.stopping)
            return;
        NiState state = 0;
        NiStatus status = NI_SUCCESS;
        // A failure is reported alone with state 0; pending read or write bits wait for the next
        // round.
        if (d.failure != NI_SUCCESS) {
            status = d.failure;
            d.failure = NI_SUCCESS;
        } else {
            if ((d.desired & NI_STATE_READ_AVAIL) && !d.received.empty())
                state |= NI_STATE_READ_AVAIL;
            if ((d.desired & NI_STATE_WRITE_SUCCESS) && d.writeDone) {
                state |= NI_STATE_WRITE_SUCCESS;
                d.writeDone = false;
            }
        }
        NiNotifyCallback callback = d.callback;
        void* ref = d.refData;
        const size_t before = d.received.size();
        // Unlocked around the callback so it can call fakeRead and fakeWrite, which take the same
        // mutex.
        guard.unlock();
        const NiState next = callback(kHandle, state, status, ref);
        guard.lock();
        // The callback's return value replaces the desired states: returning 0 silences the
        // notifier.
        d.desired = next;
        // A callback that read nothing is not asked again until something changes.
        if ((state & NI_STATE_READ_AVAIL) && d.received.size() >= before && !d.stopping)
            d.wake.wait_for(guard, std::chrono::milliseconds(10));
    }
}

} // namespace

extern "C" {

NiStatus fakeConfig(const char* name, uint32_t count, const uint32_t* ids, const uint32_t* values)
{
    Device& d = device();
    std::lock_guard<std::mutex> guard(d.lock);
    std::string pairs;
    char pair[40];
    // Null arrays log only the count and are not an error.
    for (uint32_t i = 0; i < count && ids && values; ++i) {
        std::snprintf(pair, sizeof pair, " %08X=%u", unsigned(ids[i]), unsigned(values[i]));
        pairs += pair;
    }
    d.log += formatText("config %s %u%s\n", name ? name : "(null)", unsigned(count), pairs.c_str());
    // Only a null name fails; the pairs are logged and otherwise ignored.
    return name ? NI_SUCCESS : NI_ERR_NULL_POINTER;
}

NiStatus fakeOpenObject(const char* name, NiObjectHandle* object)
{
    Device& d = device();
    std::lock_guard<std::mutex> guard(d.lock);
    NiStatus status = NI_SUCCESS;
    if (!name || !object)
        status = NI_ERR_NULL_POINTER;
    else if (d.present.empty() || d.present != name)
        status = NI_ERR_NO_DEVICE;
    else if (d.open != 0)
        status = NI_ERR_ALREADY_OPEN;
    d.log += formatText("open %s -> %d\n", name ? name : "(null)", int(status));
    if (status != NI_SUCCESS)
        return status;
    d.open = kHandle;
    // Cleared before the thread starts so it does not exit at once after an earlier close; each
    // successful open starts one thread, which close joins.
    d.stopping = false;
    d.notifier = std::thread(notifierThread);
    *object = kHandle;
    return NI_SUCCESS;
}

NiStatus fakeCreateNotification(NiObjectHandle object, NiState desired, int32_t timeout,
                                void* refData, NiNotifyCallback callback)
{
    Device& d = device();
    std::lock_guard<std::mutex> guard(d.lock);
    // Handle 0 is refused even though d.open is 0 while closed.
    const NiStatus status = object != 0 && object == d.open ? NI_SUCCESS : NI_ERR_BAD_HANDLE;
    d.log += formatText("notify %u %u %d -> %d\n", unsigned(object), unsigned(desired),
                        int(timeout), int(status));
    if (status == NI_SUCCESS) {
        d.callback = callback;
        d.refData = refData;
        d.desired = desired;
        // Wakes the notifier so frames already queued or a write already done are reported without
        // waiting for new input.
        d.wake.notify_all();
    }
    return status;
}

NiStatus fakeRead(NiObjectHandle object, uint32_t size, void* record)
{
    Device& d = device();
    std::lock_guard<std::mutex> guard(d.lock);
    if (object == 0 || object != d.open)
        return NI_ERR_BAD_HANDLE;
    // The record must be exactly one NiFrameRecord.
    if (!record || size != sizeof(NiFrameRecord))
        return NI_ERR_BAD_SIZE;
    // An empty queue is a warning, not an error.
    if (d.received.empty())
        return NI_WARN_NO_NEW_DATA;
    std::memcpy(record, &d.received.front(), sizeof(NiFrameRecord));
    d.received.pop_front();
    return NI_SUCCESS;
}

NiStatus fakeWrite(NiObjectHandle object, uint32_t size, const void* record)
{
    Device& d = device();
    std::lock_guard<std::mutex> guard(d.lock);
    if (object == 0 || object != d.open)
        return NI_ERR_BAD_HANDLE;
    if (!record || size != sizeof(NiFrameRecord))
        return NI_ERR_BAD_SIZE;
    NiFrameRecord r;
    std::memcpy(&r, record, sizeof r);
    // At most 8 data bytes are logged even if dataLength is larger.
    d.log += formatText("write %08X %u %u %s\n", unsigned(niRecordId(r)), unsigned(r.frameType),
                        unsigned(r.dataLength),
                        hexBytes(r.data, r.dataLength > 8 ? 8 : r.dataLength).c_str());
    // The write is reported later by the notifier thread, not from this call.
    d.writeDone = true;
    d.wake.notify_all();
    return NI_SUCCESS;
}

NiStatus fakeCloseObject(NiObjectHandle object)
{
    Device& d = device();
    std::thread notifier;
    {
        std::lock_guard<std::mutex> guard(d.lock);
        // Logged before the handle check, so refused closes appear in the log too.
        d.log += formatText("close %u\n", unsigned(object));
        if (object == 0 || object != d.open)
            return NI_ERR_BAD_HANDLE;
        d.stopping = true;
        d.wake.notify_all();
        // The thread is taken out under the lock but joined outside it: the notifier needs the
        // mutex to see stopping and return.
        notifier.swap(d.notifier);
    }
    notifier.join(); // the caller is not the notifier: closing from the callback is refused
    std::lock_guard<std::mutex> guard(d.lock);
    // Reset only after the join, so no callback runs on half-cleared state; the present name and
    // the log are kept.
    d.open = 0;
    d.callback = nullptr;
    d.desired = 0;
    d.received.clear();
    d.writeDone = false;
    d.failure = NI_SUCCESS;
    return NI_SUCCESS;
}

NiStatus fakeStatusToString(NiStatus status, uint32_t size, char* text)
{
    if (!text || size == 0)
        return NI_ERR_NULL_POINTER;
    // snprintf truncates the text to size bytes including the terminator.
    std::snprintf(text, size, "fake NI-CAN status %d", int(status));
    return NI_SUCCESS;
}

// The test's controls.

void FakeNi_SetPresent(const char* name)
{
    Device& d = device();
    std::lock_guard<std::mutex> guard(d.lock);
    // A null name clears it, so no interface opens.
    d.present = name ? name : "";
}

void FakeNi_Receive(uint32_t arbitrationId, uint8_t length, const uint8_t* data)
{
    Device& d = device();
    std::lock_guard<std::mutex> guard(d.lock);
    NiFrameRecord r{};
    niSetRecordId(&r, arbitrationId);
    r.dataLength = length;
    // Copies at most 8 bytes but keeps the given length; frames are queued even while closed, and
    // close is what empties the queue, so frames pushed before an open are read after it.
    std::memcpy(r.data, data, length > 8 ? 8 : length);
    d.received.push_back(r);
    d.wake.notify_all();
}

void FakeNi_Fail(int32_t status)
{
    Device& d = device();
    std::lock_guard<std::mutex> guard(d.lock);
    d.failure = status;
    d.wake.notify_all();
}

uint32_t FakeNi_DesiredStates(void)
{
    Device& d = device();
    std::lock_guard<std::mutex> guard(d.lock);
    return d.desired;
}

int FakeNi_TakeLog(char* buffer, int size)
{
    Device& d = device();
    std::lock_guard<std::mutex> guard(d.lock);
    return takeLogText(&d.log, buffer, size);
}

} // extern "C"
