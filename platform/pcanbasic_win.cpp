// The PCAN-Basic calls on Windows: the functions of "PCANBasic.dll" at their ordinals.
// Without the library (or with one lacking an ordinal) the channel never initialises.
#include "platform/pcanbasic.h"
#include "platform/vendorlibrary_win.h"

#include <cstdio>

namespace {

// These are the ordinals looked up in the library. The same list goes to the VendorLibrary, so
// every one must resolve before any of them is used.
enum : uint16_t
{
    kInitialize = 1,
    kUninitialize = 2,
    kRead = 5,
    kWrite = 6,
    kSetValue = 9,
    kGetErrorText = 10,
};

// Each pointer type matches the declaration of the same call in pcanbasic.h, since the arguments
// are passed through unchanged.
typedef TPCANStatus (*InitializeFn)(TPCANHandle, TPCANBaudrate, uint8_t, uint32_t, uint16_t);
typedef TPCANStatus (*UninitializeFn)(TPCANHandle);
typedef TPCANStatus (*ReadFn)(TPCANHandle, TPCANMsg*, TPCANTimestamp*);
typedef TPCANStatus (*WriteFn)(TPCANHandle, TPCANMsg*);
typedef TPCANStatus (*SetValueFn)(TPCANHandle, TPCANParameter, void*, uint32_t);
typedef TPCANStatus (*GetErrorTextFn)(TPCANStatus, uint16_t, char*);

// Constructed on the first call. The DLL itself is loaded only when function() is first called,
// and the load is retried on each call until it succeeds.
brelvik::VendorLibrary& library()
{
    static brelvik::VendorLibrary lib(
        "PCANBasic.dll", {kInitialize, kUninitialize, kRead, kWrite, kSetValue, kGetErrorText});
    return lib;
}

} // namespace

TPCANStatus CAN_Initialize(TPCANHandle channel, TPCANBaudrate btr0btr1, uint8_t hwType,
                           uint32_t ioPort, uint16_t interrupt)
{
    // Absent library: the driver is not available, and the channel stays uninitialised.
    auto fn = library().function<InitializeFn>(kInitialize);
    return fn ? fn(channel, btr0btr1, hwType, ioPort, interrupt) : PCAN_ERROR_REGTEST;
}

TPCANStatus CAN_Uninitialize(TPCANHandle channel)
{
    auto fn = library().function<UninitializeFn>(kUninitialize);
    // Without the library no channel can have been initialised, so this call and the ones below
    // answer PCAN_ERROR_INITIALIZE.
    return fn ? fn(channel) : PCAN_ERROR_INITIALIZE;
}

TPCANStatus CAN_Read(TPCANHandle channel, TPCANMsg* message, TPCANTimestamp* timestamp)
{
    auto fn = library().function<ReadFn>(kRead);
    return fn ? fn(channel, message, timestamp) : PCAN_ERROR_INITIALIZE;
}

TPCANStatus CAN_Write(TPCANHandle channel, TPCANMsg* message)
{
    auto fn = library().function<WriteFn>(kWrite);
    return fn ? fn(channel, message) : PCAN_ERROR_INITIALIZE;
}

TPCANStatus CAN_SetValue(TPCANHandle channel, TPCANParameter parameter, void* buffer,
                         uint32_t length)
{
    auto fn = library().function<SetValueFn>(kSetValue);
    return fn ? fn(channel, parameter, buffer, length) : PCAN_ERROR_INITIALIZE;
}

TPCANStatus CAN_GetErrorText(TPCANStatus status, uint16_t language, char* buffer)
{
    // With the library, the text is the library's own. Otherwise a fixed message carries the
    // status in hex, e.g. status 0x20 gives "PCANBasic.dll is not installed (0x20)".
    if (auto fn = library().function<GetErrorTextFn>(kGetErrorText))
        return fn(status, language, buffer);
    if (!buffer)
        return PCAN_ERROR_ILLPARAMVAL;
    std::snprintf(buffer, 256, "PCANBasic.dll is not installed (0x%X)", unsigned(status));
    return PCAN_ERROR_OK;
}
