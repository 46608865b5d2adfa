#pragma once
// Base of the kernel-object wrappers (events, threads): one Windows handle, the last error seen while
// making it, and whether the wrapper owns (closes) the handle.

#include <cstdint>

// A handle is valid when it is neither null nor the invalid-handle value (all bits set).
bool IsValidHandle(void* hHandle);
// A wait result below `uiCount` names a signalled object (WAIT_OBJECT_0 + i).
bool IsWaitSignalled(uint32_t uiWaitResult, uint32_t uiCount);
// The wait ran out of time (WAIT_TIMEOUT, 258).
bool IsWaitTimeout(uint32_t uiWaitResult);

class CsKernelObject
{
public:
    CsKernelObject();
    virtual ~CsKernelObject(); // closes the handle when it is valid and owned

    CsKernelObject(const CsKernelObject&) = delete;
    CsKernelObject& operator=(const CsKernelObject&) = delete;

    void* GetHandle() const { return m_hHandle; }
    bool IsValid() const { return IsValidHandle(m_hHandle); }
    // System error code of the last creation attempt: ERROR_INVALID_HANDLE (6) until a handle is made,
    // 0 after a plain success, ERROR_ALREADY_EXISTS when a named object existed already.
    uint32_t GetLastErrorCode() const { return m_uiLastError; }
    // Non-zero: the handle belongs to someone else and is not closed on destruction.
    void SetNoClose(uint32_t uiNoClose) { m_uiNoClose = uiNoClose; }

    // Diagnostic of a failed kernel call: formats "CsKernel Error 0x%08x(%d) at %s line %d\n" and sends
    // it to the debugger output only (nothing is shown or logged).
    static void ReportError(uint32_t uiError, const char* szSource, int iLine);

protected:
    void SetHandle(void* hHandle) { m_hHandle = hHandle; }
    void SetLastErrorCode(uint32_t uiError) { m_uiLastError = uiError; }

private:
    void* m_hHandle;
    uint32_t m_uiLastError;
    uint32_t m_uiNoClose;
};
