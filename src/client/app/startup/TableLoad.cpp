/*
 * Runs the start-up table load and carries its outcome between two threads. The loading side calls
 * OnTableLoadUnit, which stores LOADED or FAILED in g_kTableLoadResult; the waiting side polls
 * that value and also watches the loading thread, so a thread that dies cannot leave it waiting. A
 * critical section guards each read and write of the value.
 */
#include "client/app/startup/TableLoad.h"

#include "client/app/startup/ClientStartup.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/cResist.h"
#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"

#include "base/CsAutolock.h"

#include <windows.h>

CTableLoadResult g_kTableLoadResult;

struct CTableLoadResult::sLock
{
    CRITICAL_SECTION kSection;
};

CTableLoadResult::CTableLoadResult() : m_pLock(new sLock), m_nResult(PENDING)
{
    InitializeCriticalSection(&m_pLock->kSection);
}

CTableLoadResult::~CTableLoadResult()
{
    DeleteCriticalSection(&m_pLock->kSection);
    delete m_pLock;
}

void CTableLoadResult::Set(int32_t nResult)
{
    CsAutolock kLock(&m_pLock->kSection);
    m_nResult = nResult;
}

int32_t CTableLoadResult::Get() const
{
    CsAutolock kLock(&m_pLock->kSection);
    return m_nResult;
}

int32_t CTableLoadResult::Wait(HANDLE hAnsweringThread) const
{
    constexpr DWORD kPollMilliseconds = 100;
    for (;;) {
        // Get copies the value and frees the lock, so the wait below never blocks the thread that
        // has to answer.
        const int32_t nResult = Get();
        if (nResult != PENDING)
            return nResult;
        // With no thread to watch, only a stored answer ends the loop.
        if (hAnsweringThread == nullptr) {
            Sleep(kPollMilliseconds);
        } else if (WaitForSingleObject(hAnsweringThread, kPollMilliseconds) != WAIT_TIMEOUT) {
            // The thread has ended (or its handle is no good): one last look, then give up.
            const int32_t nLast = Get();
            return nLast != PENDING ? nLast : FAILED;
        }
    }
}

uint32_t TableCountryCodeOfServiceType(int32_t nServiceType)
{
    switch (nServiceType) {
    case 1:
        return 100;
    case 2:
    case 4:
        return 102;
    case 3:
        return 104;
    case 5:
        return 106;
    case 6:
        return 103;
    case 7:
        return 105;
    default:
        return 0;
    }
}

void OnTableLoadUnit()
{
    CsTableMng::SetStartUpUseFlags();

    int nCountryCode = 0;
    if (g_pResist != nullptr) {
        const int32_t nServiceType = g_pServiceConfig != nullptr ? g_pServiceConfig->GetServiceType() : 0;
        // Zero means the type has no code, and the recorded one is kept: type 2 writes 102, while
        // type 9 leaves the record as it was.
        if (const uint32_t nCode = TableCountryCodeOfServiceType(nServiceType); nCode != 0)
            g_pResist->m_Global.nCountryCode = nCode;
        nCountryCode = static_cast<int>(g_pResist->m_Global.nCountryCode);
    }
    const int nMode = g_bPackMode ? FT_FILEPACK : FT_FILE;
    const bool bLoaded = CsTableMng::Init(nMode, nCountryCode);
    // Stored last, because the waiting thread goes on as soon as it sees an answer.
    g_kTableLoadResult.Set(bLoaded ? CTableLoadResult::LOADED : CTableLoadResult::FAILED);
}
