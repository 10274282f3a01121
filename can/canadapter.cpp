/*
 * Routes the CAN stack's adapter calls to whichever backend is open, NI-CAN or PCAN, as recorded
 * in the atomic adapterKind. Can_Open probes the NI-CAN interfaces first and the PCAN channel
 * after, then records the one that opened through finishOpen. Every other entry point switches on
 * adapterKind and does nothing, or answers false or empty, while it is ADAPTER_NONE. Can_LayerOps
 * bundles the entry points for CanStack_SetAdapter, and Can_ReceiveAll is the loop the backends'
 * receive contexts run.
 */
#include "can/canadapter.h"

#include "can/canadapter_nican.h"
#include "can/canadapter_pcan.h"

#include <cstdlib>
#include <mutex>

// Starts at ADAPTER_NONE, so nothing is sent or read before the first successful Can_Open;
// Can_Close always puts it back.
std::atomic<uint8_t> adapterKind{ADAPTER_NONE};

namespace {

struct BitrateEntry
{
    uint32_t code;
    uint16_t kbps;
    uint16_t pcan;
};

constexpr BitrateEntry kBitrates[] = {
    {1, 125, PCAN_BAUD_125K}, {2, 250, PCAN_BAUD_250K}, {3, 500, PCAN_BAUD_500K},
    {4, 800, PCAN_BAUD_800K}, {5, 1000, PCAN_BAUD_1M},
};
constexpr BitrateEntry kDefaultBitrate = kBitrates[2];

const BitrateEntry* findBitrate(uint32_t code)
{
    for (const BitrateEntry& e : kBitrates) {
        if (e.code == code)
            return &e;
    }
    return nullptr;
}

// Set by Can_ReadFrame on the thread that reads, so that a receive context can tell an
// empty device from a frame the stack did not want.
thread_local bool t_lastReadOk = false;

std::once_flag g_exitHookOnce;

// The receive threads must be joined before the process tears down what they deliver to.
void closeAtExit()
{
    Can_Close();
}

// Publishes an opened adapter in this order: the chosen settings replace the caller's, then
// adapterKind switches the dispatchers over, then the stack gets the node mask.
void finishOpen(AdapterSettings* settings, const AdapterSettings& chosen, uint8_t kind)
{
    *settings = chosen;
    adapterKind = kind;
    CanStack_SetNodeMask(settings->nodeMask);
}

} // namespace

bool Can_NicanBitrate(uint32_t code, uint16_t* kbps)
{
    const BitrateEntry* e = findBitrate(code);
    *kbps = (e ? *e : kDefaultBitrate).kbps;
    return e != nullptr;
}

bool Can_PcanBitrate(uint32_t code, uint16_t* btr0btr1)
{
    const BitrateEntry* e = findBitrate(code);
    *btr0btr1 = (e ? *e : kDefaultBitrate).pcan;
    return e != nullptr;
}

void Can_Close(void)
{
    switch (adapterKind.load()) {
    case ADAPTER_NICAN:
        Nican_Close();
        break;
    case ADAPTER_PCAN:
        Pcan_Close();
        break;
    default:
        break;
    }
    adapterKind = ADAPTER_NONE;
}

bool Can_PrepareSettings(uint32_t code, AdapterSettings* settings)
{
    Can_Close();
    settings->bitrate = uint16_t(code);
    return true;
}

void Can_Open(AdapterSettings* settings)
{
    // Registered once per process, however many times the stack is reinitialised.
    std::call_once(g_exitHookOnce, [] { std::atexit(closeAtExit); });
    if (Can_IsOpen())
        Can_Close(); // never two devices, never a second receive thread
    // On entry settings->bitrate holds the bitrate code, as Can_PrepareSettings leaves it, and on
    // success it is overwritten with the adapter's own value, so the code is read once here. Code
    // 3 gives ni.bitrate 500 and pcan.bitrate PCAN_BAUD_500K.
    const uint32_t code = settings->bitrate;

    CanStack_ClearErrors();
    AdapterSettings ni = *settings;
    Can_NicanBitrate(code, &ni.bitrate);
    for (int n = 0; n <= 9; ++n) {
        // Cleared before each interface so that the bits raised by failed probes of earlier
        // interfaces do not remain once a later one opens.
        CanStack_ClearErrors();
        Nican_SelectInterface(n);
        if (InitCanAModule(ni.bitrate, ni.nodeMask) > 0) {
            finishOpen(settings, ni, ADAPTER_NICAN);
            return;
        }
    }

    CanStack_ClearErrors();
    AdapterSettings pcan = *settings;
    Can_PcanBitrate(code, &pcan.bitrate);
    if (Pcan_Init(&pcan) > 0) {
        finishOpen(settings, pcan, ADAPTER_PCAN);
        return;
    }
    // Reached only when CAN0..CAN9 and the PCAN channel all failed; adapterKind stays
    // ADAPTER_NONE.
    CanStack_RaiseErrors(AdapterError);
}

void Can_Send(uint32_t handle, uint32_t channel)
{
    switch (adapterKind.load()) {
    case ADAPTER_NICAN:
        CAN_CVI_SendFrame(handle, channel);
        break;
    case ADAPTER_PCAN:
        Pcan_SendFrame(handle, channel);
        break;
    default:
        break;
    }
}

bool Can_ReadFrame(uint32_t* identifier, uint32_t* length, uint8_t data[CAN_MAX_DATA])
{
    bool ok = false;
    switch (adapterKind.load()) {
    case ADAPTER_NICAN:
        ok = Nican_ReadFrame(identifier, length, data);
        break;
    case ADAPTER_PCAN:
        ok = Pcan_ReadFrame(identifier, length, data);
        break;
    default:
        break;
    }
    t_lastReadOk = ok;
    return ok;
}

void Can_RefreshFilters(const MessageObject*, size_t) {}

std::string Can_AdapterName(void)
{
    switch (adapterKind.load()) {
    case ADAPTER_NICAN:
        return std::string("NI-CAN ") + Nican_InterfaceName();
    case ADAPTER_PCAN:
        return "PCAN-USB";
    default:
        return std::string();
    }
}

bool Can_DeviceLost(void)
{
    switch (adapterKind.load()) {
    case ADAPTER_NICAN:
        return Nican_DeviceLost();
    case ADAPTER_PCAN:
        return Pcan_DeviceLost();
    default:
        return false;
    }
}

bool Can_IsOpen(void)
{
    return adapterKind.load() != ADAPTER_NONE;
}

const CanAdapterOps* Can_LayerOps(void)
{
    // Positional, so the order must follow the fields of CanAdapterOps. Built on the first call
    // and handed out as a pointer that stays valid for the rest of the run.
    static const CanAdapterOps ops = {
        Can_Close, Can_PrepareSettings, Can_Open,   Can_ReadFrame,
        Can_Send,  Can_RefreshFilters,  Can_IsOpen,
    };
    return &ops;
}

void Can_ReceiveAll(void)
{
    // One wake-up takes everything the device holds: reading one frame per wake-up lets the
    // device's queue overflow long before a 500 kbit/s bus is busy.
    for (;;) {
        t_lastReadOk = false;
        CanStack_Receive(0);
        // Stops at the first failed read, which means an empty or lost device. A frame that was
        // read but matched no object, or was oversized, still counts as a read, so the loop goes
        // on.
        if (!t_lastReadOk)
            break;
    }
}
