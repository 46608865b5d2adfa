/*
 * Reads six numbers from left to right with one cursor that moves past a separator between them;
 * the values are neither range-checked nor normalised.
 */
#include "base/ParseDateTime.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int AbsoluteNumberAt(const char* p)
{
    const long value = std::strtol(p, nullptr, 10);
    return static_cast<int>(value < 0 ? -value : value);
}

// Moves just past the next `separator`; stays where it is when none follows.
const char* PastNext(const char* p, char separator)
{
    const char* pFound = std::strchr(p, separator);
    return pFound ? pFound + 1 : p;
}

} // namespace

void ParseDateTime(tm* pOut, const char* szText, tm* pWork)
{
    if (pOut == nullptr || szText == nullptr)
        return;
    tm* pRecord = pWork ? pWork : pOut;
    const char* p = szText;
    pRecord->tm_year = AbsoluteNumberAt(p) - 1900;
    p = PastNext(p, '-');
    pRecord->tm_mon = AbsoluteNumberAt(p) - 1;
    // With "2024-03" no second '-' follows, so the cursor stays on "03" and the day, hour, minute
    // and second are all read as 3.
    p = PastNext(p, '-');
    pRecord->tm_mday = AbsoluteNumberAt(p);
    p = PastNext(p, ' ');
    pRecord->tm_hour = AbsoluteNumberAt(p);
    p = PastNext(p, ':');
    pRecord->tm_min = AbsoluteNumberAt(p);
    p = PastNext(p, ':');
    pRecord->tm_sec = AbsoluteNumberAt(p);
    if (pRecord != pOut)
        *pOut = *pRecord;
}
