// The NI-CAN calls the adapter layer makes. Elsewhere than on Windows our own implementation
// over the virtual adapters "nican-CAN0" .. "nican-CAN9"; on Windows the functions of
// "NICAN.dll", imported by ordinal. Status convention: negative is an error, 0 is success,
// positive is a warning; the statuses named here are those of our implementation.
#ifndef BRELVIK_PLATFORM_NICAN_H
#define BRELVIK_PLATFORM_NICAN_H

#include <cstdint>
#include <cstring>

typedef int32_t NiStatus;
typedef uint32_t NiObjectHandle;
typedef uint32_t NiState;

// Runs on a thread of the library; answers the states it wants to be told about next
// (0: no more notifications). `state` 0 reports an error in `status`.
typedef NiState (*NiNotifyCallback)(NiObjectHandle object, NiState state, NiStatus status,
                                    void* refData);

enum : NiState
{
    NI_STATE_READ_AVAIL = 0x1,    // a received frame waits in the read queue
    NI_STATE_WRITE_SUCCESS = 0x2, // a written frame left the write queue
};

enum : uint32_t
{
    NI_ATTR_BAUD_RATE = 0x80000007,
    NI_ATTR_START_ON_OPEN = 0x80000006,
    NI_ATTR_READ_QUEUE_LENGTH = 0x80000013,
    NI_ATTR_WRITE_QUEUE_LENGTH = 0x80000014,
    NI_ATTR_STD_COMPARATOR = 0x80010001,
    NI_ATTR_STD_MASK = 0x80010002,
    NI_ATTR_EXT_COMPARATOR = 0x80010003,
    NI_ATTR_EXT_MASK = 0x80010004,
    NI_ATTR_REMOTE_FRAMES = 0x8001000B,
};

enum : NiStatus
{
    NI_SUCCESS = 0,
    NI_WARN_NO_NEW_DATA = 1,
    NI_ERR_BAD_NAME = -1,
    NI_ERR_BAD_ATTRIBUTE = -2,
    NI_ERR_BAD_VALUE = -3,
    NI_ERR_NO_DEVICE = -4,
    NI_ERR_ALREADY_OPEN = -5,
    NI_ERR_BAD_HANDLE = -6,
    NI_ERR_BAD_SIZE = -7,
    NI_ERR_BAD_FRAME = -8,
    NI_ERR_DEVICE_LOST = -9,
    NI_ERR_NULL_POINTER = -10,
    NI_ERR_WRITE_STALLED = -11, // the interface has taken nothing for a while; frame dropped
};

// The library's timed frame record, 22 bytes without padding.
struct NiFrameRecord
{
    uint8_t timestamp[8];     // 100 ns ticks of a monotonic clock, host byte order
    uint8_t arbitrationId[4]; // host byte order; NI_EXTENDED_ID marks a 29-bit identifier
    uint8_t frameType;        // 0: data frame
    uint8_t dataLength;
    uint8_t data[8];
};
static_assert(sizeof(NiFrameRecord) == 22, "the frame record is 22 bytes");

enum : uint32_t
{
    NI_EXTENDED_ID = 0x20000000
};

inline uint32_t niRecordId(const NiFrameRecord& record)
{
    uint32_t id;
    std::memcpy(&id, record.arbitrationId, sizeof id);
    return id;
}

inline void niSetRecordId(NiFrameRecord* record, uint32_t id)
{
    std::memcpy(record->arbitrationId, &id, sizeof id);
}

NiStatus ncConfig(const char* objName, uint32_t attrCount, const uint32_t* attrIds,
                  const uint32_t* attrValues);
//  Stores the configuration used when `objName` is next opened. Known attributes only;
//  the baud rate must be 125, 250, 500, 800 or 1000 kbit/s.
NiStatus ncOpenObject(const char* objName, NiObjectHandle* object);
//  Opens the virtual adapter "nican-<objName>"; NI_ERR_NO_DEVICE when it is absent or
//  refuses. Received frames are queued from then on.
NiStatus ncCreateNotification(NiObjectHandle object, NiState desiredStates, int32_t timeout,
                              void* refData, NiNotifyCallback callback);
//  Calls `callback` on the object's own thread while one of the desired states holds.
//  Only an infinite time-out (-1) is supported.
NiStatus ncRead(NiObjectHandle object, uint32_t size, void* record);
//  Takes the oldest received frame into an NiFrameRecord. NI_WARN_NO_NEW_DATA when none
//  waits, NI_ERR_DEVICE_LOST when none waits and the device is gone.
NiStatus ncWrite(NiObjectHandle object, uint32_t size, const void* record);
//  Sends one extended data frame of at most 8 bytes, without waiting for the interface.
NiStatus ncCloseObject(NiObjectHandle object);
//  Stops notifications (waits for a running callback to return) and closes the device.
//  Never call it from the object's own callback.
NiStatus ncStatusToString(NiStatus status, uint32_t size, char* text);

#endif
