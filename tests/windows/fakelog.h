// The call log of the stand-in vendor DLLs and the hex text the Windows test compares.
#ifndef BRELVIK_TESTS_WINDOWS_FAKELOG_H
#define BRELVIK_TESTS_WINDOWS_FAKELOG_H

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

inline std::string formatText(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

inline std::string hexBytes(const uint8_t* bytes, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += formatText("%02X", bytes[i]);
    return out;
}

// Copies the log out (at most size - 1 characters and a terminator) and empties it.
inline int takeLogText(std::string* log, char* buffer, int size)
{
    const int n = int(log->size()) < size - 1 ? int(log->size()) : size - 1;
    std::memcpy(buffer, log->data(), size_t(n));
    buffer[n] = '\0';
    log->clear();
    return n;
}

#endif
