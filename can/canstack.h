// The CAN stack: one global block of 17 message objects, their data buffers, a handle
// table, the error byte and the node address. Plain C++, no Qt: the receive context of the
// adapter layer and the Qt side meet here.
//
// Threads: CanStack_Receive runs on the adapter's receive thread; getters, setters and sends
// run on the GUI thread or the parameter worker. Every access to a message object's
// identifier, data, length or flags happens under the one stack-wide lock `g_stackLock`
// (taken by CanStack_Enter/CanStack_Leave and internally). `stackErrors` is atomic, so bits
// raised from two threads at once are never lost.
#ifndef BRELVIK_CAN_CANSTACK_H
#define BRELVIK_CAN_CANSTACK_H

#include <cstddef>
#include <cstdint>

enum : uint32_t
{
    CAN_OBJECT_COUNT = 17,   // one message object per catalogue frame
    CAN_HANDLE_COUNT = 64,   // handles 0..63
    CAN_TX_OBJECT_COUNT = 8, // transmit objects 9..16
    CAN_MAX_DATA = 8,        // classic CAN data bytes
    CAN_ID_MASK = 0x1FFFFFFF,
};

// Return codes of CanStack_Receive besides an object index.
enum : uint32_t
{
    CAN_RX_READ_FAILED = 65533, // 0xFFFD: nothing read, or the frame was unusable
    CAN_RX_NO_MATCH = 65534,    // 0xFFFE: no receive object has this identifier
};

// Bits of `stackErrors`. They accumulate until the next initialisation, except AdapterError,
// which a later frame taken by the open adapter clears.
enum CanStackError : uint8_t
{
    NoFreeHandle = 0x01,
    BadHandle = 0x02,
    BadObject = 0x04,
    NoReceiveCallback = 0x08,
    BadChannel = 0x10,
    TxObjectDisabled = 0x20,
    AdapterError = 0x80,
};

// Message-object indexes, equal to the frames' positions in the catalogue.
enum CanObjectIndex : uint32_t
{
    ObjMeas1 = 0,
    ObjMeas2,
    ObjMeas3,
    ObjMeas4,
    ObjSetpointInfos,
    ObjControlInfos,
    ObjErrors,
    ObjWarnings,
    ObjParamVal,
    ObjControl,
    ObjModeRequest,
    ObjInfoRequest,
    ObjParamReq,
    ObjAlarmReset,
    ObjSettingsModeRequest,
    ObjMaintenanceMode,
    ObjDisAlarms,
};

struct MessageObject
{
    uint32_t index;
    uint32_t direction; // 0 = receive, 1 = transmit
    uint32_t disabled;
    uint8_t addressed;
    uint32_t identifier;
    uint32_t handle;
    uint8_t data[CAN_MAX_DATA];
    uint32_t length;
    uint16_t reserved1;
    uint16_t reserved2;
    uint8_t txRequest;
    uint8_t newData;
};

// Byte and bit range of one field inside its object's data (little-endian).
struct CanFieldLayout
{
    uint8_t firstByte;
    uint8_t lastByte;
    uint8_t firstBit;
    uint8_t lastBit;
    bool isSigned;
};

// What an opened adapter reports back; filled by the adapter layer.
struct AdapterSettings
{
    uint16_t bitrate;   // bitrate code before Can_Open, the adapter's own value after
    uint16_t timing[6]; // unused by both adapters
    uint32_t timingWord;
    uint32_t nodeMask;
};

// The narrow interface through which the stack drives the adapter layer.
struct CanAdapterOps
{
    void (*close)(void);
    //  Closes whatever is open; afterwards no adapter is open.
    bool (*prepareSettings)(uint32_t bitrateCode, AdapterSettings* settings);
    //  Closes the open adapter and stores the bitrate code into settings.
    void (*open)(AdapterSettings* settings);
    //  Probes and opens an adapter; raises AdapterError when none opens.
    bool (*readFrame)(uint32_t* identifier, uint32_t* length, uint8_t data[CAN_MAX_DATA]);
    //  Reads one received frame. Writes at most CAN_MAX_DATA bytes into data but reports
    //  the length the device claimed, which may exceed it. False when nothing was read.
    void (*send)(uint32_t handle, uint32_t channel);
    //  Transmits the object owning `handle` (see CanStack_CopyForSend).
    void (*refreshFilters)(const MessageObject* table, size_t count);
    //  Called after the node address changes.
    bool (*isOpen)(void);
    //  True while an adapter is open.
};

typedef void (*CanStack_ReceiveCallback)(uint32_t channel, uint32_t objectIndex);

void CanStack_SetAdapter(const CanAdapterOps* ops);
//  Installs the adapter layer used by the next CanStack_Init. Null: no adapter at all.

void CanStack_SetBitrateCode(uint32_t code);
//  Stores the bitrate code (1..5) for the next initialisation.

uint32_t CanStack_BitrateCode(void);

bool CanStack_Init(void);
//  Rebuilds the object table and handles, then opens an adapter. True when no error bit
//  is set afterwards. Any node address applied before is gone.

void CanStack_Close(void);
//  Closes the open adapter, stopping its receive context. For the end of the program.

void CanStack_SetNodeAddress(uint32_t address);
//  Puts (address & 0xFF) into the low byte of every addressed object's identifier.

void CanStack_SetReceiveCallback(CanStack_ReceiveCallback fn);
//  Registers the callback run after each matched reception. Null raises NoReceiveCallback
//  and keeps the previous callback.

uint32_t CanStack_Receive(uint32_t channel);
//  Reads one frame from the adapter and delivers it. Returns the object index,
//  CAN_RX_READ_FAILED, CAN_RX_NO_MATCH, or 0 while BadChannel is set.

void CanStack_SendObject(uint32_t index, uint32_t channel);
//  Hands the object to the adapter. When the open adapter takes it without raising
//  AdapterError on this thread, AdapterError is cleared: the adapter has recovered.
void CanStack_RequestObject(uint32_t index, uint32_t channel);
void CanStack_ClearObject(uint32_t index);
//  Sets the object's 8 data bytes to 0.

uint32_t CanStack_LastSourceAddress(void);
//  Low byte of the last matched identifier while an adapter is open, else 0.

uint8_t CanStack_Errors(void);
void CanStack_RaiseErrors(uint8_t bits);
void CanStack_ClearErrors(void);
void CanStack_SetNodeMask(uint32_t mask);

uint32_t CanStack_OversizedFramesDropped(void);
//  Frames refused since start because the adapter reported more than CAN_MAX_DATA bytes.

void CanStack_SilenceTick(void);
void CanStack_SetSilenceLimit(uint32_t limit);
bool CanStack_IsSilent(void);

void CanStack_Enter(void);
void CanStack_Leave(void);
//  The stack's single point of exclusion; brackets every getter's read.

uint32_t CanField_Decode(const uint8_t data[CAN_MAX_DATA], CanFieldLayout field);
//  The value of a field in 8 data bytes: little-endian, sign-extended when isSigned, only its
//  bits for a field narrower than a byte. A range outside the 8 bytes answers 0.

void CanField_Encode(uint8_t data[CAN_MAX_DATA], CanFieldLayout field, uint32_t value);
//  Stores the low bits of value into the field; higher bits are dropped and a field narrower
//  than a byte leaves the other bits of its byte alone. A range outside the 8 bytes is ignored.

uint32_t CanStack_ReadField(uint32_t index, CanFieldLayout field);
//  Reads a field from an object's data (little-endian, sign-extended when isSigned).
//  Index above 16 raises BadObject and answers 0.

void CanStack_WriteField(uint32_t index, CanFieldLayout field, uint32_t value);
//  Stores the low bits of value into the field; higher bits are dropped.

bool CanStack_CopyForSend(uint32_t handle, uint32_t channel, uint32_t* identifier, uint32_t* length,
                          uint8_t data[CAN_MAX_DATA]);
//  For the adapters' send routines: looks the object up by handle and copies its identifier,
//  length and data under the stack lock. False (nothing copied) when no object owns the
//  handle; a handle above 63 raises BadHandle, a nonzero channel BadChannel.

bool CanStack_Snapshot(uint32_t index, MessageObject* out);
//  Copies one whole message object under the lock, for diagnosis and tests.

uint32_t CanStack_HandleOf(uint32_t index);

#endif
