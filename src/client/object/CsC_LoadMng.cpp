/*
 * Runs three worker threads around one resource cache and routes load and delete units to them.
 * PushLoad and PushDelete do the owner's bookkeeping on the calling thread before they queue a
 * unit. Shutdown joins the threads before it frees the effect manager, the model table and the
 * cache, and CsC_DestroyLoadMng empties the free lists last, when no worker can still take from
 * them or release to them.
 */
#include "client/object/CsC_LoadMng.h"

#include "client/object/CEventSceneMng.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_Object.h"
#include "client/object/SEffectMgr.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_Property.h"
#include "client/object/sLOAD_RESULT.h"

#include <windows.h>

CsC_LoadMng* g_pCsCLoadMng = nullptr;

CsC_LoadMng::CsC_LoadMng(const sCSC_LOADER_TIMING& kTiming) : m_kTiming(kTiming) {}

CsC_LoadMng::~CsC_LoadMng()
{
    Shutdown();
}

void CsC_LoadMng::Init()
{
    // Deleting null does nothing; otherwise the earlier instance is freed before its global is
    // overwritten.
    delete g_pModelTable;
    g_pModelTable = new CsC_ModelTable;
    g_pModelTable->Load();
    delete g_pSEffectMgr;
    g_pSEffectMgr = new SEffectMgr;
    delete g_pEventSceneMng;
    g_pEventSceneMng = new CEventSceneMng;
    g_pEventSceneMng->ClearScene();
    m_kCache.CreateMaps();

    m_pLoadThread = CsThread<CsC_ThreadProc_Load>::New("LoadChar", &m_kCache);
    // Set before Start, so the thread never runs a pass with another interval.
    m_pLoadThread->GetProcedure()->m_dwFlushInterval = m_kTiming.dwFlushIntervalMs;
    if (m_pLoadThread->Start()) {
        SetThreadPriority(m_pLoadThread->GetHandle(), THREAD_PRIORITY_NORMAL);
        // A thread that failed to start stays out of the collection, so the endless wait in
        // Shutdown covers just those that started.
        m_kThreads.Add(*m_pLoadThread);
    }
    m_pDeleteThread = CsThread<CsC_ThreadProc_Delete>::New("DeleteChar");
    m_pDeleteThread->GetProcedure()->m_dwFlushInterval = m_kTiming.dwFlushIntervalMs;
    if (m_pDeleteThread->Start()) {
        SetThreadPriority(m_pDeleteThread->GetHandle(), THREAD_PRIORITY_BELOW_NORMAL);
        m_kThreads.Add(*m_pDeleteThread);
    }
    m_pRefCheckThread = CsThread<CsC_ThreadProc_RefCheck>::New("RefCheck", &m_kCache, m_kTiming.dwRefCheckWaitMs);
    // The work lock is handed over before the thread runs, so its first pass already excludes loads.
    m_pRefCheckThread->GetProcedure()->m_pWorkLock = &m_pLoadThread->GetProcedure()->GetWorkLock();
    if (m_pRefCheckThread->Start()) {
        SetThreadPriority(m_pRefCheckThread->GetHandle(), THREAD_PRIORITY_BELOW_NORMAL);
        m_kThreads.Add(*m_pRefCheckThread);
    }
}

void CsC_LoadMng::Shutdown()
{
    if (g_pEventSceneMng != nullptr) {
        g_pEventSceneMng->Clear();
        delete g_pEventSceneMng;
        g_pEventSceneMng = nullptr;
    }
    // A normal teardown gets here twice, from CsC_DestroyLoadMng and again from the destructor.
    // The second call finds the thread pointers null and leaves early, as does a loader whose Init
    // never ran.
    if (m_pLoadThread == nullptr && m_pDeleteThread == nullptr && m_pRefCheckThread == nullptr) {
        delete g_pSEffectMgr;
        g_pSEffectMgr = nullptr;
        return;
    }
    // All three are asked to stop before the wait begins, so they wind down side by side and the
    // wait is about as long as the slowest, not the sum.
    if (m_pRefCheckThread != nullptr)
        m_pRefCheckThread->RequestStop();
    if (m_pLoadThread != nullptr)
        m_pLoadThread->RequestStop();
    if (m_pDeleteThread != nullptr)
        m_pDeleteThread->RequestStop();
    if (m_kThreads.GetCount() > 0)
        m_kThreads.Wait(true, INFINITE);
    // Emptied before the thread objects it was filled from are deleted below.
    m_kThreads = CsWaitableCollection();

    // After the threads: "DeleteChar" drops each recycled object's shader effect on its way out.
    delete g_pSEffectMgr;
    g_pSEffectMgr = nullptr;
    delete g_pModelTable;
    g_pModelTable = nullptr;
    m_kCache.Clear();

    delete m_pLoadThread;
    m_pLoadThread = nullptr;
    delete m_pDeleteThread;
    m_pDeleteThread = nullptr;
    delete m_pRefCheckThread;
    m_pRefCheckThread = nullptr;
}

void CsC_LoadMng::PushLoad(sTCUnit* pUnit)
{
    if (pUnit == nullptr)
        return;
    CsC_ThreadProc_Load* pProc = GetLoadProc();
    const bool bQueueable = pProc != nullptr && (pUnit->nPriority == sTCUnit::PRIORITY_NORMAL ||
                                                 pUnit->nPriority == sTCUnit::PRIORITY_URGENT);
    if (!bQueueable) {
        // Counting a request that is never served would keep its object from ever being recycled.
        sTCUnit::Release(pUnit);
        return;
    }
    // Counted before queueing, because the load thread may finish and release the unit as soon as
    // it is queued. For the same reason the unit must not be touched after Queue.
    if (pUnit->pOwner != nullptr)
        pUnit->pOwner->AddLoadRequest();
    pProc->Queue(pUnit);
}

void CsC_LoadMng::ResetQueues()
{
    if (CsC_ThreadProc_Load* pProc = GetLoadProc())
        pProc->DropQueued();
}

void CsC_LoadMng::PushDelete(sTCUnit* pUnit)
{
    if (pUnit == nullptr)
        return;
    // PreDelete has to come before Queue: once queued, the owner may already be in the delete
    // thread's hands.
    if (pUnit->pOwner != nullptr)
        pUnit->pOwner->PreDelete();
    if (CsC_ThreadProc_Delete* pProc = GetDeleteProc())
        pProc->Queue(pUnit);
    else
        sTCUnit::Release(pUnit);
}

void CsC_CreateLoadMng(const sCSC_LOADER_TIMING& kTiming)
{
    // The global is set before Init starts the threads, so code running on them can already reach
    // the loader through it.
    g_pCsCLoadMng = new CsC_LoadMng(kTiming);
    g_pCsCLoadMng->Init();
}

void CsC_DestroyLoadMng()
{
    if (g_pCsCLoadMng != nullptr) {
        g_pCsCLoadMng->Shutdown();
        delete g_pCsCLoadMng;
        g_pCsCLoadMng = nullptr;
    }
    // Outside the null test, so the free lists are emptied even when no loader was made.
    sTCUnit::DestroyPools();
    CsC_LoadSequence::DestroyPools();
    CsC_DestroyObjectPools();
    CsC_DestroyLoadRecordPools();
    CsC_DestroyPropertyPools();
    CsC_AttackProp::DestroyPools();
}
