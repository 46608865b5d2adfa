/*
 * Formats the failing step into a fixed buffer, cut at 399 characters, and writes it to the
 * critical log.
 */
#include "client/app/startup/StartUpFailure.h"

#include "base/CsLogFile.h"

#include <cstdarg>
#include <cwchar>

bool StartUpFailed(const wchar_t* szFormat, ...)
{
    wchar_t szStep[400] = {};
    va_list args;
    va_start(args, szFormat);
    _vsnwprintf(szStep, 399, szFormat, args);
    va_end(args);
    szStep[399] = L'\0';
    WriteTextLog(g_pCriticalLog, L"Start-up failed: %s", szStep);
    return false;
}
