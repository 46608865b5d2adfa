/*
 * Provides elapsed time from the performance counter, bounded text formatting and a replaceable
 * message hook. The clock keeps its start and frequency in file-level state set by the first call,
 * and the hook is one global pointer; neither is locked.
 */
#include "engine/system/EngineServices.h"

#include "base/SystemMessageBox.h"

#include <cstdio>

#include <windows.h>

namespace {

bool s_bClockFirstCall = true;
LONGLONG s_llClockStart = 0;
LONGLONG s_llClockFrequency = 1;

} // namespace

float EngineClockSeconds()
{
    LARGE_INTEGER now;
    if (s_bClockFirstCall) {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&now);
        // A frequency of 0 is replaced by 1 to keep the division below valid.
        s_llClockFrequency = frequency.QuadPart ? frequency.QuadPart : 1;
        s_llClockStart = now.QuadPart;
        s_bClockFirstCall = false;
    }
    QueryPerformanceCounter(&now);
    // Subtracts as 64-bit integers and divides as doubles, so precision is lost only in the final
    // narrowing to float.
    return static_cast<float>(static_cast<double>(now.QuadPart - s_llClockStart) /
                              static_cast<double>(s_llClockFrequency));
}

int SafeFormatV(char* buffer, size_t size, const char* format, va_list args)
{
    if (size == 0 || !buffer) {
        return 0;
    }
    buffer[0] = '\0';
    int needed = std::vsnprintf(buffer, size, format, args);
    if (needed < 0) {
        buffer[0] = '\0';
        return -1;
    }
    // vsnprintf returns the full length without the terminator: with size 4, "abc" gives 3 and
    // fits, while "abcd" gives 4 and is cut to "abc".
    if (static_cast<size_t>(needed) >= size) {
        return -1;  // cut: the buffer holds the first size - 1 characters
    }
    return needed;
}

int SafeFormat(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = SafeFormatV(buffer, size, format, args);
    va_end(args);
    return result;
}

int EngineDefaultMessageHook(const char* text, const char* caption, void*)
{
    SystemMessageBoxA(nullptr, text, caption, MB_OK | MB_TOPMOST);
    return 0;
}

EngineMessageHookFn EngineMessageHook = EngineDefaultMessageHook;

EngineMessageHookFn SetEngineMessageHook(EngineMessageHookFn hook)
{
    EngineMessageHookFn previous = EngineMessageHook;
    EngineMessageHook = hook ? hook : EngineDefaultMessageHook;
    return previous;
}
