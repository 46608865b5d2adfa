#include "base/CsThreadBase.h"

#include <windows.h>

namespace {

constexpr DWORD kThreadNameException = 0x406D1388;

LONG CALLBACK ContinueAfterThreadName(EXCEPTION_POINTERS* pInfo)
{
    if (pInfo->ExceptionRecord->ExceptionCode == kThreadNameException)
        return EXCEPTION_CONTINUE_EXECUTION;
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

uint32_t CsThreadCurrentId()
{
    return GetCurrentThreadId();
}

void SetThreadName(uint32_t uiThreadId, const char* szName)
{
    // The compiler has no structured exception handling, so a vectored handler (installed once, for this
    // exception code only) plays the part of the handler that continues execution.
    static PVOID s_pHandler = AddVectoredExceptionHandler(0, &ContinueAfterThreadName);
    (void)s_pHandler;
    const ULONG_PTR aArguments[4] = {0x1000, reinterpret_cast<ULONG_PTR>(szName), uiThreadId, 0};
    RaiseException(kThreadNameException, 0, 4, aArguments);
}

CsThreadBase::CsThreadBase(StartRoutine pfnStart, void* pProcedure)
    : m_kStopEvent(false, false)
    , m_kAuxEvent(false, false)
    , m_uiCreatorThreadId(GetCurrentThreadId())
    , m_pfnStart(pfnStart)
    , m_pProcedure(pProcedure)
{
}

CsThreadBase::~CsThreadBase()
{
    m_uiCreatorThreadId = 0;
    m_uiThreadId = 0;
    // The kernel-object base closes the handle (when valid and owned).
}

bool CsThreadBase::Create(const char* szName, uint32_t uiValue, bool bSuspended, void* pSecurityAttributes,
                          uint32_t uiStackSize)
{
    SetName(szName);
    m_kStartBlock.pStopEvent = &m_kStopEvent;
    m_kStartBlock.pAuxEvent = &m_kAuxEvent;
    m_kStartBlock.pStopFlag = &m_uiStopFlag;
    m_kStartBlock.uiValue = uiValue;
    m_kStartBlock.strName = m_strName;
    m_kStartBlock.pProcedure = m_pProcedure;

    DWORD dwThreadId = 0;
    HANDLE hThread = CreateThread(static_cast<SECURITY_ATTRIBUTES*>(pSecurityAttributes), uiStackSize, m_pfnStart,
                                  &m_kStartBlock, bSuspended ? CREATE_SUSPENDED : 0, &dwThreadId);
    m_uiThreadId = dwThreadId;
    if (!IsValidHandle(hThread))
        return false;
    SetHandle(hThread);
    SetLastErrorCode(0);
    return true;
}

bool CsThreadBase::Start()
{
    if (m_uiStarted != 0)
        return true;
    // The name is copied, since Create stores it again.
    const std::string strName = m_strName;
    if (!Create(strName.c_str(), 0, false, nullptr, 0))
        return false;
    m_uiStarted = 1;
    return true;
}

void CsThreadBase::RequestStop()
{
    m_kStopEvent.Set();
    m_uiStopFlag.store(1);
}
