/*
 * Holds the handle checks and the closing rule that the event and thread wrappers share.
 */
#include "base/CsKernelObject.h"

#include <windows.h>

#include <cstdio>

bool IsValidHandle(void* hHandle)
{
    return hHandle != nullptr && hHandle != INVALID_HANDLE_VALUE;
}

bool IsWaitSignalled(uint32_t uiWaitResult, uint32_t uiCount)
{
    // WAIT_OBJECT_0 is 0, so with two objects the results 0 and 1 pass, while WAIT_TIMEOUT (258)
    // does not.
    return uiWaitResult < uiCount;
}

bool IsWaitTimeout(uint32_t uiWaitResult)
{
    return uiWaitResult == WAIT_TIMEOUT;
}

CsKernelObject::CsKernelObject()
    : m_hHandle(nullptr)
    , m_uiLastError(ERROR_INVALID_HANDLE)
    , m_uiNoClose(0)
{
}

CsKernelObject::~CsKernelObject()
{
    // Both null and INVALID_HANDLE_VALUE are skipped, as is a handle marked as belonging to
    // someone else.
    if (IsValid() && m_uiNoClose == 0)
        CloseHandle(m_hHandle);
    m_hHandle = nullptr;
}

void CsKernelObject::ReportError(uint32_t uiError, const char* szSource, int iLine)
{
    char szText[520];
    std::snprintf(szText, sizeof szText, "CsKernel Error 0x%08x(%d) at %s line %d\n", static_cast<unsigned>(uiError),
                  static_cast<int>(uiError), szSource ? szSource : "", iLine);
    OutputDebugStringA(szText);
}
