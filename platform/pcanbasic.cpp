/*
 * Implements the PCAN-Basic calls over a DevicePort for the single channel PCAN_USBBUS1.
 * CAN_Initialize opens the virtual adapter, or else the first SocketCAN interface, starts its
 * reader with signalReceiveEvent and publishes the port in g_port. The other calls take a shared
 * reference through currentPort, so a port stays alive until calls already using it return, even
 * if CAN_Uninitialize clears g_port meanwhile. The receive event descriptor set by CAN_SetValue
 * lives in g_channel, where the reader thread also reads it. Until CAN_Initialize succeeds, Read,
 * Write and SetValue answer PCAN_ERROR_INITIALIZE.
 */
#include "platform/pcanbasic.h"

#include "platform/socketcan.h"
#include "platform/virtualadapter.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unistd.h>

using brelvik::DevicePort;
using brelvik::RawCanFrame;

namespace {

// Frames kept before the device is slowed down.
constexpr size_t kReceiveQueueLength = 4096;

// The receive event is read by the reader thread and set by CAN_SetValue, hence atomic.
struct PcanChannel
{
    // -1 means no event is set, and signalReceiveEvent then writes nothing.
    std::atomic<int> eventFd{-1};
};

std::mutex g_pcanLock;              // guards g_port
std::shared_ptr<DevicePort> g_port; // the initialised first USB channel, or null
PcanChannel g_channel;

// Any other handle yields null, which callers report as PCAN_ERROR_INITIALIZE. The copy is taken
// under the lock, so it stays valid after a concurrent CAN_Uninitialize.
std::shared_ptr<DevicePort> currentPort(TPCANHandle channel)
{
    if (channel != PCAN_USBBUS1)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_pcanLock);
    return g_port;
}

// Maps the supported PCAN_BAUD_ codes to kbit/s, e.g. PCAN_BAUD_250K gives 250. Any other code
// gives 0, which CAN_Initialize refuses with PCAN_ERROR_ILLHW.
uint32_t kbpsOf(TPCANBaudrate btr)
{
    switch (btr) {
    case PCAN_BAUD_125K:
        return 125;
    case PCAN_BAUD_250K:
        return 250;
    case PCAN_BAUD_500K:
        return 500;
    case PCAN_BAUD_800K:
        return 800;
    case PCAN_BAUD_1M:
        return 1000;
    default:
        return 0;
    }
}

// On the reader thread: frames arrived or the device went away.
bool signalReceiveEvent()
{
    const int fd = g_channel.eventFd.load();
    const uint64_t one = 1;
    // Without a descriptor nothing is written, and the frames still wait for CAN_Read.
    if (fd >= 0 && ::write(fd, &one, sizeof one) < 0) {
        // Already signalled.
    }
    return false;
}

} // namespace

TPCANStatus CAN_Initialize(TPCANHandle channel, TPCANBaudrate btr0btr1, uint8_t, uint32_t, uint16_t)
{
    if (channel != PCAN_USBBUS1)
        return PCAN_ERROR_ILLHW;
    const uint32_t kbps = kbpsOf(btr0btr1);
    if (kbps == 0)
        return PCAN_ERROR_ILLHW;
    std::lock_guard<std::mutex> lock(g_pcanLock);
    // The lock is held while the device is opened, so two concurrent calls cannot both open one;
    // the second gets PCAN_ERROR_INITIALIZE.
    if (g_port)
        return PCAN_ERROR_INITIALIZE;
    // SocketCAN is tried only when the virtual adapter cannot be opened.
    std::unique_ptr<DevicePort> port = brelvik::openVirtualAdapter("pcan-usb1", kbps);
    if (!port)
        port = brelvik::openFirstSocketCan();
    if (!port)
        return PCAN_ERROR_ILLHW;
    // Cleared before the reader starts, so a descriptor left from an earlier session is never
    // signalled for this one.
    g_channel.eventFd = -1;
    port->start(kReceiveQueueLength, signalReceiveEvent);
    g_port = std::move(port);
    return PCAN_ERROR_OK;
}

TPCANStatus CAN_Uninitialize(TPCANHandle channel)
{
    if (channel != PCAN_USBBUS1)
        return PCAN_ERROR_ILLHW;
    std::shared_ptr<DevicePort> port;
    {
        std::lock_guard<std::mutex> lock(g_pcanLock);
        // Swapping under the lock removes the port in one step, so a second Uninitialize finds
        // null and answers PCAN_ERROR_INITIALIZE. stop() then runs without holding g_pcanLock.
        port.swap(g_port);
    }
    if (!port)
        return PCAN_ERROR_INITIALIZE;
    port->stop();
    g_channel.eventFd = -1;
    return PCAN_ERROR_OK;
}

TPCANStatus CAN_Read(TPCANHandle channel, TPCANMsg* message, TPCANTimestamp* timestamp)
{
    if (!message)
        return PCAN_ERROR_ILLPARAMVAL;
    std::shared_ptr<DevicePort> port = currentPort(channel);
    if (!port)
        return PCAN_ERROR_INITIALIZE;
    RawCanFrame frame;
    if (!port->pop(&frame))
        return port->lost() ? PCAN_ERROR_DEVICELOST : PCAN_ERROR_QRCVEMPTY;
    message->ID = frame.id;
    message->MSGTYPE = frame.extended ? PCAN_MESSAGE_EXTENDED : PCAN_MESSAGE_STANDARD;
    // LEN keeps the length as claimed, which may exceed 8; all 8 DATA bytes are copied regardless.
    message->LEN = frame.length;
    std::memcpy(message->DATA, frame.data, sizeof message->DATA);
    if (timestamp) {
        using namespace std::chrono;
        // The stamp is the time of reading on the steady clock, not of reception. For example, us
        // = 5000123456 gives ms = 5000123, millis = 5000123, millis_overflow = 0 and micros = 456.
        const uint64_t us =
            uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
        const uint64_t ms = us / 1000;
        timestamp->millis = uint32_t(ms);
        timestamp->millis_overflow = uint16_t(ms >> 32);
        timestamp->micros = uint16_t(us % 1000);
    }
    return PCAN_ERROR_OK;
}

TPCANStatus CAN_Write(TPCANHandle channel, TPCANMsg* message)
{
    if (!message)
        return PCAN_ERROR_ILLPARAMVAL;
    // Standard-format frames are refused, and LEN is checked here before it sizes the memcpy
    // below.
    if (message->MSGTYPE != PCAN_MESSAGE_EXTENDED || message->LEN > 8)
        return PCAN_ERROR_ILLDATA;
    std::shared_ptr<DevicePort> port = currentPort(channel);
    if (!port)
        return PCAN_ERROR_INITIALIZE;
    RawCanFrame frame;
    // Bits above the 29th are dropped, so ID 0x3FFFFFFF is sent as 0x1FFFFFFF.
    frame.id = message->ID & 0x1FFFFFFFu;
    frame.length = message->LEN;
    std::memcpy(frame.data, message->DATA, message->LEN);
    // Gone falls through to PCAN_ERROR_DEVICELOST, as does any value outside the listed cases.
    switch (port->write(frame)) {
    case DevicePort::WriteResult::Sent:
        return PCAN_ERROR_OK;
    case DevicePort::WriteResult::Busy:
        return PCAN_ERROR_XMTFULL;
    case DevicePort::WriteResult::Gone:
        break;
    }
    return PCAN_ERROR_DEVICELOST;
}

TPCANStatus CAN_SetValue(TPCANHandle channel, TPCANParameter parameter, void* buffer,
                         uint32_t length)
{
    if (parameter != PCAN_RECEIVE_EVENT)
        return PCAN_ERROR_ILLPARAMTYPE;
    if (!buffer || length != sizeof(int))
        return PCAN_ERROR_ILLPARAMVAL;
    std::shared_ptr<DevicePort> port = currentPort(channel);
    if (!port)
        return PCAN_ERROR_INITIALIZE;
    int fd;
    // memcpy reads the int without relying on the buffer's alignment.
    std::memcpy(&fd, buffer, sizeof fd);
    // Stored before kick(), so any signal kick() causes reaches the new descriptor.
    g_channel.eventFd = fd;
    port->kick(); // frames may already wait
    return PCAN_ERROR_OK;
}

TPCANStatus CAN_GetErrorText(TPCANStatus status, uint16_t, char* buffer)
{
    if (!buffer)
        return PCAN_ERROR_ILLPARAMVAL;
    const char* what;
    switch (status) {
    case PCAN_ERROR_OK:
        what = "No error";
        break;
    case PCAN_ERROR_XMTFULL:
        what = "The device does not take frames";
        break;
    case PCAN_ERROR_QRCVEMPTY:
        what = "The receive queue is empty";
        break;
    case PCAN_ERROR_REGTEST:
        what = "The driver is not available";
        break;
    case PCAN_ERROR_ILLHW:
        what = "The hardware is not present or cannot be opened";
        break;
    case PCAN_ERROR_DEVICELOST:
        what = "The device went away";
        break;
    case PCAN_ERROR_ILLPARAMTYPE:
        what = "The parameter is not supported";
        break;
    case PCAN_ERROR_ILLPARAMVAL:
        what = "The parameter value is not valid";
        break;
    case PCAN_ERROR_ILLDATA:
        what = "The message is not valid for this channel";
        break;
    case PCAN_ERROR_INITIALIZE:
        what = "The channel is not initialised, or already initialised";
        break;
    default:
        what = "Unknown status";
        break;
    }
    // For example, PCAN_ERROR_QRCVEMPTY gives "The receive queue is empty (0x20)". snprintf cuts
    // the text and terminates it within 256 bytes.
    std::snprintf(buffer, 256, "%s (0x%X)", what, unsigned(status));
    return PCAN_ERROR_OK;
}
