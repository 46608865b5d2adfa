/*
 * Draws numbers from rand() mixed with the performance counter and fits them to a range.
 */
#include "net/Random.h"

#include <windows.h>

#include <cstdlib>
#include <utility>

uint32_t GetRandom28()
{
    LARGE_INTEGER kCounter;
    QueryPerformanceCounter(&kCounter);
    return (static_cast<uint32_t>(rand()) + kCounter.LowPart) & 0x0FFFFFFF;
}

uint32_t RandomRange(uint32_t a, uint32_t b)
{
    if (b < a)
        std::swap(a, b);
    const uint32_t uSpan = b - a;
    if (uSpan < 1 || uSpan >= 0x7FFFFFFF)
        return a;
    // Bounds 3 and 7 give a span of 4, so the remainder is 0 to 4.
    return a + GetRandom28() % (uSpan + 1);
}

uint32_t GetProcessRandomId()
{
    static const uint32_t s_uId = GetRandom28();
    return s_uId;
}
