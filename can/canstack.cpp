/*
 * Holds the message objects the program reads and writes, and moves them between the adapter and
 * the callers. CanStack_Init rebuilds the table from kInitialTable, hands out handles and opens
 * the adapter given to CanStack_SetAdapter. The adapter's receive context then calls
 * CanStack_Receive, which copies each matching frame into its receive object and calls the
 * registered callback. Senders call CanStack_SendObject, and the adapter pulls the frame back
 * through CanStack_CopyForSend. The table, handles and node mask sit behind one mutex; the error
 * bits, callback, counters and adapter pointer are atomics.
 */
#include "can/canstack.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// One row of the table the objects are rebuilt from: direction 0 receives, 1 transmits.
struct InitialObject
{
    uint32_t direction;
    uint32_t identifier;
    uint32_t length;
};

// Every identifier here has a low byte of 0, which CanStack_SetNodeAddress fills in.
constexpr InitialObject kInitialTable[CAN_OBJECT_COUNT] = {
    {0, 0x3300000, 8}, // meas1
    {0, 0x3D00000, 8}, // meas2
    {0, 0x4700000, 8}, // meas3
    {0, 0x4800000, 8}, // meas4
    {0, 0x6F00000, 7}, // setpointInfos
    {0, 0x7900000, 8}, // controlInfos
    {0, 0x1F00000, 8}, // errors
    {0, 0x5500000, 4}, // warnings
    {0, 0x8D00000, 7}, // paramVal
    {1, 0x100000, 7},  // control
    {1, 0x500000, 2},  // modeRequest
    {1, 0x2900000, 1}, // infoRequest
    {1, 0x8300000, 7}, // paramReq
    {1, 0x5B00000, 0}, // alarmReset
    {1, 0x9700000, 1}, // settingsModeRequest
    {1, 0xB00000, 5},  // maintenanceMode
    {1, 0xB500000, 8}, // disAlarms
};

// Guards the object table, the handle table, the transmit order and the node mask.
std::mutex g_stackLock;

MessageObject g_objects[CAN_OBJECT_COUNT];
// Maps handle to object; slots that no object was given stay null.
MessageObject* g_handles[CAN_HANDLE_COUNT];
// Transmit objects in ascending identifier order, filled by allocateHandles.
MessageObject* g_txOrder[CAN_TX_OBJECT_COUNT];
// Bits cleared from an object's identifier when matching received frames; 0 until an adapter
// opens.
uint32_t g_nodeMask = 0;

// Touched from both threads without the lock, hence atomic.
std::atomic<uint8_t> g_errors{0};
std::atomic<CanStack_ReceiveCallback> g_callback{nullptr};
// Low byte of the identifier of the last matched frame.
std::atomic<uint32_t> g_lastSource{0};
std::atomic<uint32_t> g_silenceCounter{0};
std::atomic<uint32_t> g_silenceLimit{0};
// Counts frames dropped for claiming more than 8 bytes; never reset.
std::atomic<uint32_t> g_oversized{0};

// Set on the GUI thread before initialisation; the receive thread only reads it.
std::atomic<const CanAdapterOps*> g_adapter{nullptr};
// 3 selects 500 kbit/s in the adapter layer's bitrate table.
uint32_t g_bitrateCode = 3;

// Adapter failures raised by the calling thread, so that a sender can tell whether its own
// frame went out whatever the other sending thread meets meanwhile. Per thread: no lock.
thread_local uint32_t t_adapterFailures = 0;

// Counts the calling thread's adapter failures before setting the bits, so CanStack_SendObject can
// compare the count around its own send.
void raise(uint8_t bits)
{
    if (bits & AdapterError)
        ++t_adapterFailures;
    g_errors.fetch_or(bits);
}

// Caller holds g_stackLock.
MessageObject* objectByHandle(uint32_t handle, uint32_t channel)
{
    // Only channel 0 exists. A handle in range whose slot was never given returns null without any
    // error bit.
    if (channel != 0) {
        raise(BadChannel);
        return nullptr;
    }
    if (handle >= CAN_HANDLE_COUNT) {
        raise(BadHandle);
        return nullptr;
    }
    return g_handles[handle];
}

void resetTable()
{
    for (uint32_t i = 0; i < CAN_OBJECT_COUNT; ++i) {
        MessageObject& o = g_objects[i];
        std::memset(&o, 0, sizeof o);
        o.index = i;
        o.direction = kInitialTable[i].direction;
        o.addressed = 1;
        o.identifier = kInitialTable[i].identifier;
        o.length = kInitialTable[i].length;
    }
    std::memset(g_handles, 0, sizeof g_handles);
    std::memset(g_txOrder, 0, sizeof g_txOrder);
}

// Transmit objects get the first handles in ascending identifier order, then receive objects in
// table order. From kInitialTable, with enough slots, control (0x100000) gets handle 0,
// modeRequest (0x500000) gets 1 and maintenanceMode (0xB00000) gets 2.
void allocateHandles()
{
    uint32_t next = 0;
    auto give = [&next](MessageObject* o) {
        // Once the handles run out, the object keeps the handle 0 that resetTable left, which is
        // another object's handle.
        if (next >= CAN_HANDLE_COUNT) {
            raise(NoFreeHandle);
            return;
        }
        o->handle = next;
        g_handles[next] = o;
        ++next;
    };

    // Transmit objects by ascending identifier.
    uint32_t picked = 0;
    bool havePicked = false;
    for (uint32_t slot = 0; slot < CAN_TX_OBJECT_COUNT; ++slot) {
        MessageObject* best = nullptr;
        for (MessageObject& o : g_objects) {
            if (o.direction != 1 || o.disabled != 0)
                continue;
            // Each pass takes the smallest identifier above the last one picked, so a second
            // transmit object with an identifier already taken is never ordered and gets no
            // handle.
            if (havePicked && o.identifier <= picked)
                continue;
            if (!best || o.identifier < best->identifier)
                best = &o;
        }
        if (!best)
            break;
        g_txOrder[slot] = best;
        picked = best->identifier;
        havePicked = true;
    }
    // A disabled transmit object is reported and gets no handle.
    for (MessageObject& o : g_objects) {
        if (o.direction == 1 && o.disabled != 0)
            raise(TxObjectDisabled);
    }
    for (MessageObject* o : g_txOrder) {
        if (o)
            give(o);
    }
    for (MessageObject& o : g_objects) {
        if (o.direction == 0 && o.disabled == 0)
            give(&o);
    }
}

bool validObject(uint32_t index)
{
    if (index >= CAN_OBJECT_COUNT) {
        raise(BadObject);
        return false;
    }
    return true;
}

} // namespace

void CanStack_SetAdapter(const CanAdapterOps* ops)
{
    g_adapter.store(ops);
}

void CanStack_SetBitrateCode(uint32_t code)
{
    std::lock_guard<std::mutex> lock(g_stackLock);
    g_bitrateCode = code;
}

uint32_t CanStack_BitrateCode(void)
{
    std::lock_guard<std::mutex> lock(g_stackLock);
    return g_bitrateCode;
}

bool CanStack_Init(void)
{
    const CanAdapterOps* ops = g_adapter.load();
    // A newly opened adapter starts its silence count from zero.
    g_silenceCounter = 0;
    AdapterSettings settings{};
    uint32_t code;
    {
        std::lock_guard<std::mutex> lock(g_stackLock);
        code = g_bitrateCode;
    }
    // The adapter is closed before the table is rebuilt, so its receive context is gone
    // while the objects are rewritten.
    if (ops)
        ops->prepareSettings(code, &settings);
    // Stays 0 until the adapter's open passes its own mask through CanStack_SetNodeMask.
    settings.nodeMask = 0;
    // Cleared after prepareSettings, so bits raised while closing the old adapter are dropped.
    g_errors = 0;
    {
        std::lock_guard<std::mutex> lock(g_stackLock);
        resetTable();
        allocateHandles();
        g_nodeMask = 0;
    }
    if (ops) {
        ops->open(&settings);
        if (ops->refreshFilters) {
            std::lock_guard<std::mutex> lock(g_stackLock);
            ops->refreshFilters(g_objects, CAN_OBJECT_COUNT);
        }
    } else {
        // With no adapter installed, the table is still rebuilt, but Init reports failure.
        raise(AdapterError);
    }
    // True only when no error bit is set after the open, whether it came from the rebuild, the
    // probe or any thread meanwhile.
    return g_errors.load() == 0;
}

void CanStack_Close(void)
{
    const CanAdapterOps* ops = g_adapter.load();
    if (ops)
        ops->close();
}

void CanStack_SetNodeAddress(uint32_t address)
{
    std::lock_guard<std::mutex> lock(g_stackLock);
    // Replaces the low byte of every addressed object's identifier, and resetTable marks all of
    // them addressed. Address 0x12 turns meas1's 0x3300000 into 0x3300012; only the low 8 bits of
    // the address are used.
    for (MessageObject& o : g_objects) {
        if (o.addressed)
            o.identifier = (o.identifier & ~0xFFu) | (address & 0xFFu);
    }
    const CanAdapterOps* ops = g_adapter.load();
    if (ops && ops->refreshFilters)
        ops->refreshFilters(g_objects, CAN_OBJECT_COUNT);
}

void CanStack_SetReceiveCallback(CanStack_ReceiveCallback fn)
{
    // A null callback raises NoReceiveCallback and keeps the one already stored.
    if (!fn) {
        raise(NoReceiveCallback);
        return;
    }
    g_callback.store(fn);
}

// Returns CAN_RX_READ_FAILED when nothing could be read or the frame was oversized,
// CAN_RX_NO_MATCH when no receive object has its identifier, and otherwise the object's index.
uint32_t CanStack_Receive(uint32_t channel)
{
    const CanAdapterOps* ops = g_adapter.load();
    uint32_t identifier = 0;
    uint32_t length = 0;
    uint8_t data[CAN_MAX_DATA] = {};
    if (!ops || !ops->readFrame(&identifier, &length, data))
        return CAN_RX_READ_FAILED;
    if (g_errors.load() & BadChannel)
        return 0;
    if (length > CAN_MAX_DATA) {
        // A classic CAN frame carries at most 8 bytes; anything longer is a device fault
        // and must not reach the 8-byte buffers.
        g_oversized.fetch_add(1);
        return CAN_RX_READ_FAILED;
    }
    identifier &= CAN_ID_MASK;

    uint32_t index = CAN_RX_NO_MATCH;
    {
        std::lock_guard<std::mutex> lock(g_stackLock);
        // Only receive objects: a frame carrying one of our transmit identifiers (another
        // node, an echo) must not rewrite what we send next.
        for (MessageObject& o : g_objects) {
            // The node mask bits are cleared from the object's identifier only, not from the
            // received one; with a mask of 0 the match is exact.
            if (o.direction == 0 && (o.identifier & ~g_nodeMask) == identifier) {
                index = o.index;
                break;
            }
        }
        if (index == CAN_RX_NO_MATCH)
            return CAN_RX_NO_MATCH;
        if (channel != 0) {
            raise(BadChannel);
            return index;
        }
        // Checks that the object's handle leads back to the object itself. An object that got no
        // handle still holds handle 0, which leads to another object.
        MessageObject* o = objectByHandle(g_objects[index].handle, channel);
        if (o != &g_objects[index]) {
            raise(BadObject);
            return index;
        }
        o->reserved1 = 0;
        o->reserved2 = 0;
        o->newData = 1;
        // Only `length` bytes are copied; bytes past it keep what an earlier frame left.
        std::memcpy(o->data, data, length);
        o->length = length;
    }
    g_silenceCounter = 0;
    g_lastSource = identifier & 0xFFu;

    // Called after the lock is released, so the callback can use stack functions that take it.
    CanStack_ReceiveCallback cb = g_callback.load();
    if (!cb)
        raise(NoReceiveCallback);
    else
        cb(channel, index);
    return index;
}

void CanStack_SendObject(uint32_t index, uint32_t channel)
{
    if (!validObject(index))
        return;
    if (channel != 0) {
        raise(BadChannel);
        return;
    }
    uint32_t handle;
    {
        std::lock_guard<std::mutex> lock(g_stackLock);
        handle = g_objects[index].handle;
    }
    // The lock is already released here because the adapter's send calls CanStack_CopyForSend,
    // which takes it again.
    const CanAdapterOps* ops = g_adapter.load();
    if (!ops)
        return;
    const uint32_t failuresBefore = t_adapterFailures;
    ops->send(handle, channel);
    // A frame the open adapter took shows it working again: a full transmit queue while the
    // bus had no listener, or any other error it recovered from, must not refuse the sends
    // that follow until a reconnection.
    if (t_adapterFailures == failuresBefore && ops->isOpen && ops->isOpen())
        g_errors.fetch_and(uint8_t(~AdapterError));
}

void CanStack_RequestObject(uint32_t index, uint32_t channel)
{
    if (!validObject(index))
        return;
    if (channel != 0) {
        raise(BadChannel);
        return;
    }
    std::lock_guard<std::mutex> lock(g_stackLock);
    // Only sets the object's txRequest flag; nothing is sent here.
    g_objects[index].txRequest = 1;
}

void CanStack_ClearObject(uint32_t index)
{
    if (!validObject(index))
        return;
    std::lock_guard<std::mutex> lock(g_stackLock);
    // Only the data bytes are zeroed; length and flags stay as they were.
    std::memset(g_objects[index].data, 0, CAN_MAX_DATA);
}

uint32_t CanStack_LastSourceAddress(void)
{
    const CanAdapterOps* ops = g_adapter.load();
    // Gives 0 while no adapter is open, whatever frame came last.
    if (!ops || !ops->isOpen || !ops->isOpen())
        return 0;
    return g_lastSource.load();
}

uint8_t CanStack_Errors(void)
{
    return g_errors.load();
}

void CanStack_RaiseErrors(uint8_t bits)
{
    raise(bits);
}

void CanStack_ClearErrors(void)
{
    // Clears every bit, including those raised by other threads.
    g_errors = 0;
}

void CanStack_SetNodeMask(uint32_t mask)
{
    std::lock_guard<std::mutex> lock(g_stackLock);
    g_nodeMask = mask;
}

uint32_t CanStack_OversizedFramesDropped(void)
{
    return g_oversized.load();
}

// Counts up to one past the limit and then stops, so the counter cannot wrap. With limit 3, the
// fourth tick without a frame makes CanStack_IsSilent true, and a matched frame sets the count
// back to 0. The compare-exchange drops a tick that races such a reset instead of writing the old
// count back.
void CanStack_SilenceTick(void)
{
    uint32_t c = g_silenceCounter.load();
    if (c <= g_silenceLimit.load())
        g_silenceCounter.compare_exchange_strong(c, c + 1);
}

void CanStack_SetSilenceLimit(uint32_t limit)
{
    g_silenceLimit = limit;
}

bool CanStack_IsSilent(void)
{
    uint32_t limit = g_silenceLimit.load();
    // A limit of 0 turns silence detection off.
    return limit != 0 && g_silenceCounter.load() > limit;
}

// Takes the stack lock by hand. Each call must be followed by CanStack_Leave on the same thread,
// with no other locking stack call in between.
void CanStack_Enter(void)
{
    g_stackLock.lock();
}

void CanStack_Leave(void)
{
    g_stackLock.unlock();
}

namespace {

// Bytes must lie in order within the 8-byte payload; the bit bounds 0..7 matter only for a
// single-byte field.
bool validRange(CanFieldLayout f)
{
    return f.lastByte < CAN_MAX_DATA && f.firstByte <= f.lastByte && f.firstBit <= f.lastBit &&
           f.lastBit <= 7;
}

bool isSubByte(CanFieldLayout f)
{
    // True for part of one byte. A full byte (bits 0..7) or a field of several bytes is handled
    // whole.
    return f.firstByte == f.lastByte && (f.firstBit != 0 || f.lastBit != 7);
}

} // namespace

uint32_t CanField_Decode(const uint8_t data[CAN_MAX_DATA], CanFieldLayout f)
{
    if (!validRange(f))
        return 0;
    uint32_t value = 0;
    // firstByte is the least significant byte: data[2] = 0x34 and data[3] = 0x12 over bytes 2..3
    // give 0x1234. A field of more than four bytes keeps only its four lowest bytes.
    for (int b = f.lastByte; b >= int(f.firstByte); --b)
        value = (value << 8) | data[b];
    unsigned width = 8u * (f.lastByte - f.firstByte + 1u);
    if (isSubByte(f)) {
        width = f.lastBit - f.firstBit + 1u;
        // Byte 0x5A with bits 4..7 gives 5.
        value = (value >> f.firstBit) & ((1u << width) - 1u);
    }
    // Sign-extends from the field's top bit: 0xFFFF over two bytes decodes to 0xFFFFFFFF, which is
    // -1 as int32_t.
    if (f.isSigned && width < 32 && (value & (1u << (width - 1))))
        value |= ~((1u << width) - 1u);
    return value;
}

void CanField_Encode(uint8_t data[CAN_MAX_DATA], CanFieldLayout f, uint32_t value)
{
    if (!validRange(f))
        return;
    if (isSubByte(f)) {
        const unsigned bits = f.lastBit - f.firstBit + 1u;
        const uint8_t mask = uint8_t(((1u << bits) - 1u) << f.firstBit);
        // Writes only the field's bits and keeps the rest of the byte: 5 into bits 4..7 of 0x0A
        // gives 0x5A. Bits of value above the field are dropped.
        data[f.firstByte] = uint8_t((data[f.firstByte] & ~mask) | ((value << f.firstBit) & mask));
        return;
    }
    // Low byte first, matching the decoder. Value bits beyond the field are dropped, and bytes
    // past the fourth get 0.
    for (unsigned b = f.firstByte; b <= f.lastByte; ++b) {
        data[b] = uint8_t(value & 0xFFu);
        value >>= 8;
    }
}

uint32_t CanStack_ReadField(uint32_t index, CanFieldLayout f)
{
    if (!validObject(index))
        return 0;
    uint8_t data[CAN_MAX_DATA];
    CanStack_Enter();
    // Copied under the lock and decoded outside it, so the field comes from one consistent frame.
    std::memcpy(data, g_objects[index].data, CAN_MAX_DATA);
    CanStack_Leave();
    return CanField_Decode(data, f);
}

void CanStack_WriteField(uint32_t index, CanFieldLayout f, uint32_t value)
{
    if (!validObject(index))
        return;
    std::lock_guard<std::mutex> lock(g_stackLock);
    CanField_Encode(g_objects[index].data, f, value);
}

bool CanStack_CopyForSend(uint32_t handle, uint32_t channel, uint32_t* identifier, uint32_t* length,
                          uint8_t data[CAN_MAX_DATA])
{
    std::lock_guard<std::mutex> lock(g_stackLock);
    // Gives false when objectByHandle rejects the handle or finds no object in its slot.
    MessageObject* o = objectByHandle(handle, channel);
    if (!o)
        return false;
    *identifier = o->identifier;
    *length = o->length > CAN_MAX_DATA ? CAN_MAX_DATA : o->length;
    // All 8 bytes are handed to the adapter, which uses only the first *length, clamped to 8
    // above.
    std::memcpy(data, o->data, CAN_MAX_DATA);
    return true;
}

bool CanStack_Snapshot(uint32_t index, MessageObject* out)
{
    // Unlike validObject, an index out of range raises no error bit.
    if (index >= CAN_OBJECT_COUNT)
        return false;
    std::lock_guard<std::mutex> lock(g_stackLock);
    *out = g_objects[index];
    return true;
}

uint32_t CanStack_HandleOf(uint32_t index)
{
    // CAN_HANDLE_COUNT serves as the answer for no such object; objectByHandle would reject it
    // with BadHandle.
    if (index >= CAN_OBJECT_COUNT)
        return CAN_HANDLE_COUNT;
    std::lock_guard<std::mutex> lock(g_stackLock);
    return g_objects[index].handle;
}
