/*
 * Reports pool faults to the critical log: elements still out when a pool is freed, and pools that
 * are missing.
 */
#include "client/map/CsGBPool.h"

#include "base/CsLogFile.h"

void LogUnreturnedPoolElements(size_t nTaken, size_t nCapacity)
{
    WriteTextLog(g_pCriticalLog, L"World pool freed with %u of its %u elements never given back",
                 static_cast<unsigned>(nTaken), static_cast<unsigned>(nCapacity));
}

void LogMissingPool(const wchar_t* szWhat)
{
    WriteTextLog(g_pCriticalLog, L"%ls pool missing", szWhat);
}
