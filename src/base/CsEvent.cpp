/*
 * Creates the event in the constructor and leaves the handle null on failure, which makes Set and
 * Reset return false.
 */
#include "base/CsEvent.h"

#include <windows.h>

CsEvent::CsEvent(bool bManualReset, bool bInitialState, const wchar_t* szName, void* pSecurityAttributes)
{
    HANDLE hEvent = CreateEventW(static_cast<SECURITY_ATTRIBUTES*>(pSecurityAttributes), bManualReset,
                                 bInitialState, szName);
    if (hEvent == nullptr) {
        const DWORD dwError = GetLastError();
        SetLastErrorCode(dwError);
        ReportError(dwError, __FILE__, __LINE__);
        return;
    }
    SetHandle(hEvent);
    // SetHandle makes no system call, so GetLastError still reports on CreateEventW and can tell
    // an existing named event from a new one.
    SetLastErrorCode(szName != nullptr ? GetLastError() : 0);
}

bool CsEvent::Set()
{
    return IsValid() && SetEvent(GetHandle()) != FALSE;
}

bool CsEvent::Reset()
{
    return IsValid() && ResetEvent(GetHandle()) != FALSE;
}
