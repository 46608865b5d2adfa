/*
 * Copies, appends and compares C strings within a stated buffer size. AppendString finds the end
 * of the existing text and leaves the cutting and terminating to EngineStrcpy.
 */
#include "engine/system/EngineString.h"

#include "base/StringCompare.h"

#include <cstring>

void EngineMemcpy(void* destination, const void* source, size_t bytes)
{
    // Zero bytes touches neither pointer; memmove allows the ranges to overlap.
    if (bytes > 0) {
        std::memmove(destination, source, bytes);
    }
}

char* EngineStrcpy(char* destination, size_t size, const char* text)
{
    if (!destination || size == 0) {
        return destination;
    }
    // A null text counts as empty, so the destination is still terminated.
    size_t length = text ? std::strlen(text) : 0;
    if (length >= size) {
        length = size - 1;
    }
    if (length > 0) {
        std::memmove(destination, text, length);
    }
    destination[length] = '\0';
    return destination;
}

char* AppendString(char* destination, size_t size, const char* text)
{
    if (!destination || size == 0) {
        return destination;
    }
    size_t used = strnlen(destination, size);
    if (used >= size) {
        destination[size - 1] = '\0';  // not terminated within its size: cut it there
        return destination;
    }
    // Passes on only the space left: with size 8, "abcde" plus "xyz" has 3 bytes left and gives
    // "abcdexy".
    EngineStrcpy(destination + used, size - used, text);
    return destination;
}

bool EngineStrEqualNoCase(const char* a, const char* b)
{
    return EqualsNoCaseCStr(a, b);
}
