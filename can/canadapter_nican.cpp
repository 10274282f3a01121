#include "can/canadapter_nican.h"

#include "can/canadapter.h"
#include "can/canstack.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr uint32_t kRecordSize = sizeof(NiFrameRecord);
constexpr uint32_t kStatusTextSize = 1024;

char g_niName[16] = "CAN0"; // the opening thread only

// The open object and the last NI-CAN status are written on the opening thread and by the
// senders, and read on the notification thread: atomic.
std::atomic<NiObjectHandle> g_niHandle{0};
std::atomic<NiStatus> g_niStatus{NI_SUCCESS};

// A lost interface fails every send, 50 times a second and more: the first failure is
// written out, the rest only raise AdapterError, and the first send that succeeds again says
// so once. Changed by the senders (GUI thread and parameter worker): atomic.
std::atomic<bool> g_niWriteFailing{false};
// The interface answered that it is gone; written by the senders and the notification thread.
std::atomic<bool> g_niLost{false};

// Only the notification thread reads into this record; a reopen joins the old thread first.
NiFrameRecord g_niReadRecord;

// The GUI thread and the parameter worker both send.
std::mutex g_niWriteLock; // guards g_niWriteRecord
NiFrameRecord g_niWriteRecord;

void reportFailure(const char* text, NiStatus status)
{
    char converted[kStatusTextSize];
    ncStatusToString(status, kStatusTextSize, converted);
    std::fputs(text, stderr);
    CanStack_RaiseErrors(AdapterError);
}

} // namespace

const char* Nican_InterfaceName(void)
{
    return g_niName;
}

void Nican_SelectInterface(int number)
{
    std::snprintf(g_niName, sizeof g_niName, "CAN%d", number);
}

int InitCanAModule(uint32_t bitrateKbps, uint32_t mask)
{
    const uint32_t ids[9] = {
        NI_ATTR_BAUD_RATE,          NI_ATTR_START_ON_OPEN,  NI_ATTR_READ_QUEUE_LENGTH,
        NI_ATTR_WRITE_QUEUE_LENGTH, NI_ATTR_STD_COMPARATOR, NI_ATTR_STD_MASK,
        NI_ATTR_EXT_COMPARATOR,     NI_ATTR_EXT_MASK,       NI_ATTR_REMOTE_FRAMES,
    };
    const uint32_t values[9] = {bitrateKbps * 1000, 1, 22, 0, 0, 0, 0, mask, 1};
    int result = 1;

    NiStatus status = ncConfig(g_niName, 9, ids, values);
    g_niStatus = status;
    g_niLost = status == NI_ERR_DEVICE_LOST;
    if (status < 0) {
        reportFailure("NI-CAN Status in function InitCanAModule -> 'ncConfig' !!!\n", status);
        result = -1;
    }

    NiObjectHandle handle = 0;
    status = ncOpenObject(g_niName, &handle);
    g_niStatus = status;
    const bool opened = status >= 0;
    if (!opened) {
        reportFailure("NI-CAN Status in function InitCanAModule -> 'ncOpenObject' !!!\n", status);
        result = -1;
    }
    g_niHandle = handle;

    status = ncCreateNotification(handle, NI_STATE_READ_AVAIL | NI_STATE_WRITE_SUCCESS, -1,
                                  &g_niReadRecord, RX_Event_NotificationCallBack);
    g_niStatus = status;
    g_niLost = status == NI_ERR_DEVICE_LOST;
    if (status < 0) {
        reportFailure(
            "NI-CAN Status in function InitCanAModule -> 'ncOpencCreateNotification' !!!\n",
            status);
        result = -1;
    }
    // A half-opened interface would keep its device and notification thread while the
    // probe moves on to the next one.
    if (result < 0 && opened) {
        ncCloseObject(handle);
        g_niHandle = 0;
    }
    return result;
}

NiState RX_Event_NotificationCallBack(NiObjectHandle, NiState state, NiStatus, void*)
{
    if (state & NI_STATE_READ_AVAIL) {
        Can_ReceiveAll();
        return NI_STATE_READ_AVAIL | NI_STATE_WRITE_SUCCESS;
    }
    if (state & NI_STATE_WRITE_SUCCESS)
        return NI_STATE_READ_AVAIL;
    if (state != 0)
        return NI_STATE_READ_AVAIL | NI_STATE_WRITE_SUCCESS;
    char converted[kStatusTextSize];
    ncStatusToString(g_niStatus.load(), kStatusTextSize, converted);
    CanStack_RaiseErrors(AdapterError);
    std::fputs("NI-CAN Status in function RX_Event_NotificationCallBack !!!\n", stderr);
    return 0;
}

void CAN_CVI_SendFrame(uint32_t handle, uint32_t channel)
{
    uint32_t identifier = 0;
    uint32_t length = 0;
    uint8_t data[CAN_MAX_DATA];
    if (!CanStack_CopyForSend(handle, channel, &identifier, &length, data)) {
        CanStack_RaiseErrors(BadObject);
        return;
    }
    NiStatus status;
    {
        std::lock_guard<std::mutex> lock(g_niWriteLock);
        std::memset(&g_niWriteRecord, 0, sizeof g_niWriteRecord);
        niSetRecordId(&g_niWriteRecord, identifier | NI_EXTENDED_ID);
        g_niWriteRecord.frameType = 0;
        g_niWriteRecord.dataLength = uint8_t(length);
        std::memcpy(g_niWriteRecord.data, data, length);
        status = ncWrite(g_niHandle.load(), kRecordSize, &g_niWriteRecord);
    }
    g_niStatus = status;
    g_niLost = status == NI_ERR_DEVICE_LOST;
    if (status < 0) {
        if (!g_niWriteFailing.exchange(true)) {
            char converted[kStatusTextSize];
            ncStatusToString(status, kStatusTextSize, converted);
            std::fprintf(
                stderr, "NI-CAN Status in function CAN_CVI_SendFrame() -> 'ncWrite' !!! : \n\t%s\n",
                converted);
        }
        CanStack_RaiseErrors(AdapterError);
    } else if (g_niWriteFailing.exchange(false)) {
        std::fputs("NI-CAN Status in function CAN_CVI_SendFrame() -> 'ncWrite' : sending again\n",
                   stderr);
    }
}

bool Nican_ReadFrame(uint32_t* identifier, uint32_t* length, uint8_t data[8])
{
    // Its own status variable: a failed read is not an NI-CAN error worth remembering.
    const NiStatus readStatus = ncRead(g_niHandle.load(), kRecordSize, &g_niReadRecord);
    if (readStatus == NI_ERR_DEVICE_LOST)
        g_niLost = true;
    if (readStatus != NI_SUCCESS)
        return false;
    *identifier = niRecordId(g_niReadRecord);
    *length = g_niReadRecord.dataLength;
    std::memcpy(data, g_niReadRecord.data,
                g_niReadRecord.dataLength > 8 ? 8 : g_niReadRecord.dataLength);
    return true;
}

bool Nican_DeviceLost(void)
{
    return g_niLost.load();
}

void Nican_Close(void)
{
    g_niLost = false;
    ncCloseObject(g_niHandle.load());
    g_niHandle = 0;
}
