// The NI-CAN calls on Windows: the functions of "NICAN.dll" at their ordinals. Without the
// library (or with one lacking an ordinal) every call fails and no NI interface opens.
#include "platform/nican.h"
#include "platform/vendorlibrary_win.h"

#include <cstdio>

namespace {

// Ordinals of the library's exports; each call finds its function by ordinal, not by name.
enum : uint16_t
{
    kCloseObject = 2,
    kConfig = 3,
    kCreateNotification = 4,
    kOpenObject = 7,
    kRead = 8,
    kWrite = 11,
    kStatusToString = 19,
};

// What the calls answer while the library is absent.
constexpr NiStatus kNoLibrary = NI_ERR_NO_DEVICE;

// Pointer types matching the declarations in nican.h, so each import gets exactly the arguments
// its wrapper received.
typedef NiStatus (*CloseObjectFn)(NiObjectHandle);
typedef NiStatus (*ConfigFn)(const char*, uint32_t, const uint32_t*, const uint32_t*);
typedef NiStatus (*CreateNotificationFn)(NiObjectHandle, NiState, int32_t, void*, NiNotifyCallback);
typedef NiStatus (*OpenObjectFn)(const char*, NiObjectHandle*);
typedef NiStatus (*ReadFn)(NiObjectHandle, uint32_t, void*);
typedef NiStatus (*WriteFn)(NiObjectHandle, uint32_t, const void*);
typedef NiStatus (*StatusToStringFn)(NiStatus, uint32_t, char*);

// Built once, on first use, with every ordinal the wrappers need; the function-local static makes
// that first construction thread-safe.
brelvik::VendorLibrary& library()
{
    static brelvik::VendorLibrary lib("NICAN.dll", {kCloseObject, kConfig, kCreateNotification,
                                                    kOpenObject, kRead, kWrite, kStatusToString});
    return lib;
}

} // namespace

NiStatus ncConfig(const char* objName, uint32_t attrCount, const uint32_t* attrIds,
                  const uint32_t* attrValues)
{
    auto fn = library().function<ConfigFn>(kConfig);
    // A missing function makes the call answer NI_ERR_NO_DEVICE, so callers treat an absent
    // library like an absent interface.
    return fn ? fn(objName, attrCount, attrIds, attrValues) : kNoLibrary;
}

NiStatus ncOpenObject(const char* objName, NiObjectHandle* object)
{
    auto fn = library().function<OpenObjectFn>(kOpenObject);
    return fn ? fn(objName, object) : kNoLibrary;
}

NiStatus ncCreateNotification(NiObjectHandle object, NiState desiredStates, int32_t timeout,
                              void* refData, NiNotifyCallback callback)
{
    auto fn = library().function<CreateNotificationFn>(kCreateNotification);
    return fn ? fn(object, desiredStates, timeout, refData, callback) : kNoLibrary;
}

NiStatus ncRead(NiObjectHandle object, uint32_t size, void* record)
{
    auto fn = library().function<ReadFn>(kRead);
    return fn ? fn(object, size, record) : kNoLibrary;
}

NiStatus ncWrite(NiObjectHandle object, uint32_t size, const void* record)
{
    auto fn = library().function<WriteFn>(kWrite);
    return fn ? fn(object, size, record) : kNoLibrary;
}

NiStatus ncCloseObject(NiObjectHandle object)
{
    auto fn = library().function<CloseObjectFn>(kCloseObject);
    return fn ? fn(object) : kNoLibrary;
}

NiStatus ncStatusToString(NiStatus status, uint32_t size, char* text)
{
    // Without the library this call still produces text: status -4 gives "NI-CAN status -4:
    // NICAN.dll is not installed".
    if (auto fn = library().function<StatusToStringFn>(kStatusToString))
        return fn(status, size, text);
    // The buffer is checked first, since snprintf needs room for at least the terminator.
    if (!text || size == 0)
        return NI_ERR_NULL_POINTER;
    std::snprintf(text, size, "NI-CAN status %d: NICAN.dll is not installed", int(status));
    return NI_SUCCESS;
}
