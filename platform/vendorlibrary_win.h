// A vendor's CAN library on Windows, whose functions are imported by ordinal.
#ifndef BRELVIK_PLATFORM_VENDORLIBRARY_WIN_H
#define BRELVIK_PLATFORM_VENDORLIBRARY_WIN_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>

namespace brelvik {

class VendorLibrary
{
public:
    static constexpr size_t kMaxFunctions = 8;

    VendorLibrary(const char* fileName, std::initializer_list<uint16_t> ordinals);
    VendorLibrary(const VendorLibrary&) = delete;
    VendorLibrary& operator=(const VendorLibrary&) = delete;

    template <typename Function> Function function(uint16_t ordinal)
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(address(ordinal)));
    }
    //  The library's function at `ordinal` (one of those given to the constructor), or null
    //  while the library is absent. The library counts as absent when it cannot be loaded or
    //  lacks any of the ordinals: a half-usable adapter is never probed. Until it is found,
    //  every call tries again, so a driver installed while the program runs is found at the
    //  next reconnection; once found it stays loaded, since its threads may still call back.

private:
    FARPROC address(uint16_t ordinal);

    const char* const fileName;
    uint16_t ordinals[kMaxFunctions] = {};
    size_t count = 0;

    std::mutex lock; // guards the two members below
    HMODULE module = nullptr;
    FARPROC functions[kMaxFunctions] = {};
};

} // namespace brelvik

#endif
