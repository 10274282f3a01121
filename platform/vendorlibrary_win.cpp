/*
 * Loads a DLL lazily and resolves a fixed list of ordinals all at once. address() does the loading
 * under the mutex on its first call, retries on later calls while loading fails, and afterwards
 * answers from the cached table. function() casts the result to the caller's pointer type.
 */
#include "platform/vendorlibrary_win.h"

namespace brelvik {

VendorLibrary::VendorLibrary(const char* name, std::initializer_list<uint16_t> wanted)
    : fileName(name)
{
    for (uint16_t ordinal : wanted) {
        // Ordinals beyond kMaxFunctions are dropped, and address() then returns null for them.
        if (count < kMaxFunctions)
            ordinals[count++] = ordinal;
    }
}

FARPROC VendorLibrary::address(uint16_t ordinal)
{
    std::lock_guard<std::mutex> guard(lock);
    if (!module) {
        // Only the application's directory and the system's: never the current directory,
        // which a user may have opened a parameter file from.
        HMODULE candidate = LoadLibraryExA(
            fileName, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!candidate)
            return nullptr;
        // Addresses are resolved into a local table first, so module and functions change only
        // once every ordinal is found. A partial failure unloads the candidate and leaves the
        // object as it was, ready to retry.
        FARPROC found[kMaxFunctions] = {};
        for (size_t i = 0; i < count; ++i) {
            found[i] = GetProcAddress(candidate, MAKEINTRESOURCEA(ordinals[i]));
            if (!found[i]) {
                FreeLibrary(candidate);
                return nullptr;
            }
        }
        module = candidate;
        for (size_t i = 0; i < count; ++i)
            functions[i] = found[i];
    }
    // An ordinal not given to the constructor yields null, even once the library is loaded.
    for (size_t i = 0; i < count; ++i) {
        if (ordinals[i] == ordinal)
            return functions[i];
    }
    return nullptr;
}

} // namespace brelvik
