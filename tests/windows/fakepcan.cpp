// A stand-in for the PCAN-Basic library in the Windows tests, built as "PCANBasic.dll": the
// functions the adapter layer imports, exported only at their ordinals (pcanbasic.def),
// over one simulated USB channel that signals the registered receive event when frames
// arrive. The test drives it through the FakePcan_* functions, exported by name, and reads
// back a log of every call.
#include "fakelog.h"
#include "platform/pcanbasic.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

namespace {

struct Channel
{
    std::mutex lock; // guards every member below
    // Returned by the next init on the right handle while not initialised.
    TPCANStatus initStatus = PCAN_ERROR_OK;
    bool initialised = false;
    HANDLE event = nullptr;
    std::deque<TPCANMsg> received;
    std::string log;
};

Channel& channel()
{
    static Channel* c = new Channel;
    return *c;
}

// What kind of event the program registered: an auto-reset event wakes one wait and then
// is clear again. Probed before the program waits on it.
const char* eventKind(HANDLE event)
{
    // An event already signalled cannot be probed without changing it, so it is reported as such.
    if (WaitForSingleObject(event, 0) != WAIT_TIMEOUT)
        return "signalled";
    // After setting it, one zero wait consumes the signal; an auto-reset event is then clear and a
    // manual-reset one stays set, which the second wait tells apart.
    SetEvent(event);
    if (WaitForSingleObject(event, 0) != WAIT_OBJECT_0)
        return "broken";
    const bool autoReset = WaitForSingleObject(event, 0) == WAIT_TIMEOUT;
    // Leaves the event clear in both cases, so the probe leaves no stray signal behind.
    ResetEvent(event);
    return autoReset ? "auto-reset" : "manual-reset";
}

} // namespace

extern "C" {

TPCANStatus fakeInitialize(TPCANHandle handle, TPCANBaudrate btr0btr1, uint8_t hwType,
                           uint32_t ioPort, uint16_t interrupt)
{
    Channel& c = channel();
    std::lock_guard<std::mutex> guard(c.lock);
    TPCANStatus status = c.initStatus;
    if (handle != PCAN_USBBUS1)
        status = PCAN_ERROR_ILLHW;
    else if (c.initialised)
        status = PCAN_ERROR_INITIALIZE;
    c.log += formatText("init %X %X %u %u %u -> %X\n", unsigned(handle), unsigned(btr0btr1),
                        unsigned(hwType), unsigned(ioPort), unsigned(interrupt), unsigned(status));
    // Only these three statuses leave the channel uninitialised; any other status from initStatus,
    // even an error, marks it initialised.
    if (status != PCAN_ERROR_REGTEST && status != PCAN_ERROR_ILLHW &&
        status != PCAN_ERROR_INITIALIZE)
        c.initialised = true;
    return status;
}

TPCANStatus fakeUninitialize(TPCANHandle handle)
{
    Channel& c = channel();
    std::lock_guard<std::mutex> guard(c.lock);
    // Logged before the checks, so refused calls appear too.
    c.log += formatText("uninit %X\n", unsigned(handle));
    if (handle != PCAN_USBBUS1 || !c.initialised)
        return PCAN_ERROR_INITIALIZE;
    c.initialised = false;
    // Forgets the event and drops queued frames, so a later init starts empty.
    c.event = nullptr;
    c.received.clear();
    return PCAN_ERROR_OK;
}

TPCANStatus fakeRead(TPCANHandle handle, TPCANMsg* message, TPCANTimestamp* timestamp)
{
    Channel& c = channel();
    std::lock_guard<std::mutex> guard(c.lock);
    if (handle != PCAN_USBBUS1 || !c.initialised)
        return PCAN_ERROR_INITIALIZE;
    if (!message)
        return PCAN_ERROR_ILLPARAMVAL;
    if (c.received.empty())
        return PCAN_ERROR_QRCVEMPTY;
    *message = c.received.front();
    c.received.pop_front();
    if (timestamp) {
        // Low 32 bits of the tick count go into millis and the next 16 into millis_overflow;
        // micros is always 0.
        const ULONGLONG ms = GetTickCount64();
        timestamp->millis = uint32_t(ms);
        timestamp->millis_overflow = uint16_t(ms >> 32);
        timestamp->micros = 0;
    }
    return PCAN_ERROR_OK;
}

TPCANStatus fakeWrite(TPCANHandle handle, TPCANMsg* message)
{
    Channel& c = channel();
    std::lock_guard<std::mutex> guard(c.lock);
    if (handle != PCAN_USBBUS1 || !c.initialised)
        return PCAN_ERROR_INITIALIZE;
    // A null message or LEN over 8 is refused before logging, so it leaves no log line.
    if (!message || message->LEN > 8)
        return PCAN_ERROR_ILLDATA;
    c.log += formatText("write %X %08X %u %u %s\n", unsigned(handle), unsigned(message->ID),
                        unsigned(message->MSGTYPE), unsigned(message->LEN),
                        hexBytes(message->DATA, message->LEN).c_str());
    return PCAN_ERROR_OK;
}

TPCANStatus fakeSetValue(TPCANHandle handle, TPCANParameter parameter, void* buffer,
                         uint32_t length)
{
    Channel& c = channel();
    std::lock_guard<std::mutex> guard(c.lock);
    if (handle != PCAN_USBBUS1 || !c.initialised)
        return PCAN_ERROR_INITIALIZE;
    // Only the receive event is supported; every other parameter is logged and refused.
    if (parameter != PCAN_RECEIVE_EVENT) {
        c.log += formatText("setvalue %X %u %u -> unsupported\n", unsigned(handle),
                            unsigned(parameter), unsigned(length));
        return PCAN_ERROR_ILLPARAMTYPE;
    }
    // The buffer must hold exactly one HANDLE.
    if (!buffer || length != sizeof(HANDLE)) {
        c.log += formatText("setvalue %X %u %u -> bad length\n", unsigned(handle),
                            unsigned(parameter), unsigned(length));
        return PCAN_ERROR_ILLPARAMVAL;
    }
    std::memcpy(&c.event, buffer, sizeof(HANDLE));
    c.log += formatText("setvalue %X %u %u %s\n", unsigned(handle), unsigned(parameter),
                        unsigned(length), c.event ? eventKind(c.event) : "null");
    // Frames queued before the event was registered signal it at once, so they are not missed.
    if (!c.received.empty() && c.event)
        SetEvent(c.event);
    return PCAN_ERROR_OK;
}

TPCANStatus fakeGetErrorText(TPCANStatus status, uint16_t, char* buffer)
{
    if (!buffer)
        return PCAN_ERROR_ILLPARAMVAL;
    // Writes up to 256 bytes, terminator included.
    std::snprintf(buffer, 256, "fake PCAN-Basic status 0x%X", unsigned(status));
    return PCAN_ERROR_OK;
}

// The test's controls.

void FakePcan_SetInitStatus(uint32_t status)
{
    Channel& c = channel();
    std::lock_guard<std::mutex> guard(c.lock);
    c.initStatus = status;
}

void FakePcan_Receive(uint32_t id, uint8_t type, uint8_t length, const uint8_t* data)
{
    Channel& c = channel();
    std::lock_guard<std::mutex> guard(c.lock);
    // Unlike the NI-CAN side, frames arriving while not initialised are dropped.
    if (!c.initialised)
        return;
    TPCANMsg m{};
    m.ID = id;
    m.MSGTYPE = type;
    m.LEN = length;
    std::memcpy(m.DATA, data, length > 8 ? 8 : length);
    c.received.push_back(m);
    // Signalled once per frame; a frame queued before any event is registered is signalled when
    // fakeSetValue registers one.
    if (c.event)
        SetEvent(c.event);
}

int FakePcan_TakeLog(char* buffer, int size)
{
    Channel& c = channel();
    std::lock_guard<std::mutex> guard(c.lock);
    return takeLogText(&c.log, buffer, size);
}

} // extern "C"
