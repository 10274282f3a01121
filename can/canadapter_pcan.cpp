#include "can/canadapter_pcan.h"

#include "can/canadapter.h"

#include <atomic>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#endif

namespace {

// The auto-reset receive event the library signals: a Windows event, or an eventfd.
#ifdef _WIN32
using ReceiveEvent = HANDLE;
const ReceiveEvent kNoEvent = nullptr;

// Unnamed: a named event would be shared with every other process that opens the name,
// and another instance of the program could take this one's wake-ups.
ReceiveEvent createEvent()
{
    return CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

void signalEvent(ReceiveEvent event)
{
    SetEvent(event);
}

void waitEvent(ReceiveEvent event)
{
    WaitForSingleObject(event, INFINITE);
}

void closeEvent(ReceiveEvent event)
{
    CloseHandle(event);
}
#else
using ReceiveEvent = int;
const ReceiveEvent kNoEvent = -1;

ReceiveEvent createEvent()
{
    return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

void signalEvent(ReceiveEvent event)
{
    const uint64_t one = 1;
    if (::write(event, &one, sizeof one) < 0) {
        // Already signalled: the waiter wakes anyway.
    }
}

void waitEvent(ReceiveEvent event)
{
    pollfd p{event, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0)
        return;
    uint64_t count;
    if (::read(event, &count, sizeof count) < 0) {
        // Nothing to clear.
    }
}

void closeEvent(ReceiveEvent event)
{
    ::close(event);
}
#endif

// Started by Pcan_Init and joined by Pcan_Close, both on the opening thread.
std::thread g_receiveThread;
// Read by the receive thread, set on the opening thread: atomic.
std::atomic<bool> g_stopReceiving{false};
// The device answered that it is gone; written by the senders and the receive thread.
std::atomic<bool> g_pcanLost{false};
std::atomic<ReceiveEvent> g_receiveEvent{kNoEvent};

void stopReceiveThread()
{
    if (!g_receiveThread.joinable())
        return;
    g_stopReceiving = true;
    signalEvent(g_receiveEvent.load());
    g_receiveThread.join();
}

void closeReceiveEvent()
{
    const ReceiveEvent event = g_receiveEvent.exchange(kNoEvent);
    if (event != kNoEvent)
        closeEvent(event);
}

} // namespace

int Pcan_Init(AdapterSettings* settings)
{
    g_pcanLost = false;
    TPCANStatus status = CAN_Initialize(PCAN_USBBUS1, settings->bitrate, 1, 4, 3);
    if (status == PCAN_ERROR_REGTEST || status == PCAN_ERROR_ILLHW)
        return -1;

    // Passed with its own size: a Windows handle is 8 bytes in a 64-bit program.
    ReceiveEvent event = createEvent();
    status = event == kNoEvent
                 ? TPCANStatus(PCAN_ERROR_ILLPARAMVAL)
                 : CAN_SetValue(PCAN_USBBUS1, PCAN_RECEIVE_EVENT, &event, sizeof event);
    if (status != PCAN_ERROR_OK) {
        char text[256];
        CAN_GetErrorText(status, 0, text);
        // Not left initialised: nothing would ever close it.
        CAN_Uninitialize(PCAN_USBBUS1);
        if (event != kNoEvent)
            closeEvent(event);
        return -1;
    }

    stopReceiveThread();
    closeReceiveEvent();
    g_receiveEvent = event;
    g_stopReceiving = false;
    g_receiveThread = std::thread(Pcan_ReceiveThread);
    return 1;
}

void Pcan_ReceiveThread(void)
{
    const ReceiveEvent event = g_receiveEvent.load();
    while (!g_stopReceiving.load()) {
        // Waits on the receive event rather than polling every millisecond, then takes
        // everything the channel holds. A lost device signals once and then stays quiet.
        waitEvent(event);
        if (g_stopReceiving.load())
            break;
        Can_ReceiveAll();
    }
}

TPCANStatus Pcan_SendFrame(uint32_t handle, uint32_t channel)
{
    uint32_t identifier = 0;
    uint32_t length = 0;
    uint8_t data[CAN_MAX_DATA];
    if (!CanStack_CopyForSend(handle, channel, &identifier, &length, data))
        return PCAN_ERROR_ILLPARAMVAL;
    TPCANMsg message{};
    message.ID = identifier;
    message.MSGTYPE = PCAN_MESSAGE_EXTENDED;
    message.LEN = uint8_t(length);
    std::memcpy(message.DATA, data, length);
    const TPCANStatus status = CAN_Write(PCAN_USBBUS1, &message);
    // A frame that did not go out must not pass for sent: the stack's error byte is what
    // the senders look at.
    if (status != PCAN_ERROR_OK)
        CanStack_RaiseErrors(AdapterError);
    g_pcanLost = status == PCAN_ERROR_DEVICELOST;
    return status;
}

bool Pcan_ReadFrame(uint32_t* identifier, uint32_t* length, uint8_t data[8])
{
    TPCANMsg message;
    TPCANTimestamp timestamp;
    const TPCANStatus status = CAN_Read(PCAN_USBBUS1, &message, &timestamp);
    if (status == PCAN_ERROR_DEVICELOST)
        g_pcanLost = true;
    if (status != PCAN_ERROR_OK)
        return false;
    *identifier = message.ID;
    *length = message.LEN;
    std::memcpy(data, message.DATA, message.LEN > 8 ? 8 : message.LEN);
    return true;
}

bool Pcan_DeviceLost(void)
{
    return g_pcanLost.load();
}

void Pcan_Close(void)
{
    stopReceiveThread();
    CAN_Uninitialize(PCAN_USBBUS1);
    closeReceiveEvent();
}
