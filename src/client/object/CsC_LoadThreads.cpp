/*
 * Runs the loops of the three loader threads and serves the units they take from their queues. In
 * the load loop a unit passes to ProcessUnit, which serves it, holds it back while its owner is
 * not ready, or drops it during a stop. A served unit turns into result records handed to the
 * owner, then a completion report, and is released last. The delete loop has the same three
 * outcomes, with CanDelete as its test. Load passes and cache eviction exclude each other through
 * the load thread's work lock.
 */
#include "client/object/CsC_LoadThreads.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_CardObject.h"
#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_EventObject.h"
#include "client/object/CsC_EventTamerObject.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_PartObject.h"
#include "client/object/CsC_ResourceCache.h"
#include "client/object/ILoaderHost.h"
#include "client/object/sLOAD_RESULT.h"
#include "client/shell/ClientTick.h"

#include "base/CsThreadBase.h"

#include <windows.h>

#include <cstdio>
#include <thread>

namespace {

CsC_ResourceCache::sCREATE CreateOf(const sTCUnit& kUnit)
{
    CsC_ResourceCache::sCREATE kCreate;
    kCreate.dwPropFlags = kUnit.dwPropFlags;
    kCreate.dwLoadOption = kUnit.dwLoadOption;
    kCreate.dwNodeOption = kUnit.dwNodeOption;
    return kCreate;
}

// The flush clock starts once, when stopping begins: restarting it on every pass would keep a request
// that can never be served from ever being dropped, and the thread would spin instead of ending.
void StartFlushing(uint8_t& bFlushing, uint32_t& dwFlushTick)
{
    if (bFlushing != 0)
        return;
    bFlushing = 1;
    dwFlushTick = GetClientTick();
}

bool IsStopping(const sThreadStartBlock* pBlock)
{
    return pBlock->pStopFlag != nullptr && pBlock->pStopFlag->load() == 1;
}

} // namespace

// --- "LoadChar" ---

bool CsC_ThreadProc_Load::Queue(sTCUnit* pUnit)
{
    if (pUnit->nPriority == sTCUnit::PRIORITY_NORMAL) {
        m_kNormal.Put(pUnit);
        return true;
    }
    if (pUnit->nPriority == sTCUnit::PRIORITY_URGENT) {
        m_kUrgent.Put(pUnit);
        return true;
    }
    // The unit was not stored, so it still belongs to the caller.
    return false;
}

size_t CsC_ThreadProc_Load::DropQueued()
{
    size_t nDropped = 0;
    for (CThreadSafeQueue<sTCUnit*>* pQueue : {&m_kUrgent, &m_kNormal}) {
        sTCUnit* pUnit = nullptr;
        while (pQueue->Get(pUnit)) {
            // The owner is reached through the unit, so its count must be settled before the unit
            // is released.
            if (pUnit->pOwner != nullptr)
                pUnit->pOwner->AddLoadRequestCount(-1);
            sTCUnit::Release(pUnit);
            ++nDropped;
        }
    }
    return nDropped;
}

// Each pass empties both queues under the work lock, then puts the held-back normal units in again
// for the next pass. While stopping, the wait is skipped, so passes follow one another until
// nothing is left to serve.
int CsC_ThreadProc_Load::Run(sThreadStartBlock* pBlock)
{
    for (;;) {
        if (IsStopping(pBlock)) {
            if (m_kNormal.Size() == 0 && m_kUrgent.Size() == 0 && m_kDeferredNormal.empty())
                return 0;
            StartFlushing(m_bFlushing, m_dwFlushTick);
        } else if (pBlock->pStopEvent != nullptr) {
            pBlock->pStopEvent->Wait(30);
        }
        {
            // Held for the whole pass, including the 10 ms sleeps, so the eviction pass cannot run
            // between two units.
            std::lock_guard<std::mutex> kGuard(m_kWorkLock);
            for (;;) {
                sTCUnit* pUnit = nullptr;
                // Urgent is asked again before every unit, so an urgent request queued during the
                // pass overtakes the normal ones still waiting.
                if (!m_kUrgent.Get(pUnit) && !m_kNormal.Get(pUnit))
                    break;
                ProcessUnit(pUnit);
                // A held-back urgent unit goes into its queue again at once and is retried after
                // 10 ms, still within this pass; normal units wait behind it.
                if (!m_kDeferredUrgent.empty()) {
                    for (sTCUnit* pDeferred : m_kDeferredUrgent)
                        m_kUrgent.Put(pDeferred);
                    m_kDeferredUrgent.clear();
                    Sleep(10);
                }
            }
            // Put back only after the inner loop has ended: inside it, a normal unit whose owner
            // is not ready would be fetched again right away and the pass would not end.
            for (sTCUnit* pDeferred : m_kDeferredNormal)
                m_kNormal.Put(pDeferred);
            m_kDeferredNormal.clear();
        }
        // Failure boxes wait until the pass has let go of the work lock and the cache lock.
        if (m_pCache != nullptr)
            m_pCache->ShowPendingFailures();
    }
}

void CsC_ThreadProc_Load::ProcessUnit(sTCUnit* pUnit)
{
    CsC_Object* pOwner = pUnit->pOwner;
    if (pOwner != nullptr && !pOwner->CanLoad(pUnit->nKind == sTCUnit::KIND_KFM)) {
        const uint32_t dwNow = GetClientTick();
        // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. With the
        // default interval of 3000 and a flush tick of 10000, a unit is held back at 12999 and
        // dropped at 13000.
        if (m_bFlushing != 0 && dwNow - m_dwFlushTick >= m_dwFlushInterval.load()) {
            m_dwFlushTick = dwNow;
            sTCUnit::Release(pUnit);
            // Zero makes the elapsed time the full tick value, so once that has reached the
            // interval, further units that cannot be served are dropped without another wait,
            // until a served one restarts the clock.
            m_dwFlushTick = 0;
        } else if (pUnit->nPriority == sTCUnit::PRIORITY_URGENT) {
            m_kDeferredUrgent.push_back(pUnit);
        } else {
            m_kDeferredNormal.push_back(pUnit);
        }
        return;
    }
    if (m_bFlushing != 0)
        m_dwFlushTick = GetClientTick();

    // Number of deliveries reported to the owner, not of records: a card's ten parts count as 1,
    // and a file-table request as 0.
    int32_t nCount = 0;
    switch (pUnit->nKind) {
    case sTCUnit::KIND_KFM: {
        sLOAD_KFM* pRecord = sLOAD_KFM::FreeList().Take();
        if (m_pCache != nullptr)
            m_pCache->LoadKfm(pRecord, pUnit->szPath, CreateOf(*pUnit));
        pRecord->dwUserValue = pUnit->dwUserValue;
        pRecord->nSeqModelID = pUnit->nSeqModelID;
        // The owner takes the record over; without an owner nobody would, so it is given back
        // here.
        if (pOwner != nullptr)
            pOwner->SetLoadResult(pRecord);
        else
            CsC_ReleaseLoadResult(pRecord);
        nCount = 1;
        break;
    }
    case sTCUnit::KIND_NIF: {
        sLOAD_NIF* pRecord = sLOAD_NIF::FreeList().Take();
        if (m_pCache != nullptr)
            m_pCache->LoadNif(pRecord, pUnit->szPath, CreateOf(*pUnit));
        pRecord->dwUserValue = pUnit->dwUserValue;
        if (pOwner != nullptr)
            pOwner->SetLoadResult(pRecord);
        else
            CsC_ReleaseLoadResult(pRecord);
        nCount = 1;
        break;
    }
    case sTCUnit::KIND_FILE_TABLE:
        GetLoaderHost().LoadFileTables();
        break;
    default:
        DeliverParts(pUnit, nCount);
        break;
    }
    if (pOwner != nullptr)
        pOwner->LoadComplete(pUnit->nKind, nCount);
    sTCUnit::Release(pUnit);
}

sLOAD_PART* CsC_ThreadProc_Load::LoadPart(const sTCUnit& kUnit, const char* szFolder, const char* szFile,
                                           int32_t nPartID, int32_t nSlot, int32_t nMode)
{
    sLOAD_PART* pRecord = sLOAD_PART::FreeList().Take();
    char szPath[sTCUnit::kPathChars];
    // snprintf returns the length the whole path needs without its terminator, so a result equal
    // to the buffer size already means it was cut off.
    const int nLength = std::snprintf(szPath, sizeof(szPath), "%s\\%s", szFolder, szFile);
    // A path that does not fit is not loaded: the record comes without a part.
    if (m_pCache != nullptr && nLength > 0 && static_cast<size_t>(nLength) < sizeof(szPath))
        m_pCache->LoadPart(pRecord, szPath);
    pRecord->dwUserValue = kUnit.dwUserValue;
    pRecord->nPartID = nPartID;
    pRecord->nPartSlot = nSlot;
    pRecord->nPartMode = nMode;
    return pRecord;
}

void CsC_ThreadProc_Load::DeliverParts(sTCUnit* pUnit, int32_t& nCount)
{
    nCount = 0;
    // Only a part object takes parts.
    CsC_Object* pObject = pUnit->pOwner;
    // The class test is what makes the cast below valid. For another owner, or none, the count
    // stays 0, and ProcessUnit still reports to an owner that exists.
    if (pObject == nullptr || !pObject->GetClassRTTI()->IsKindOf(CsC_PartObject::ms_kRTTI))
        return;
    auto* pOwner = static_cast<CsC_PartObject*>(pObject);
    const char* szFolder = pOwner->GetModelDir();

    if (pUnit->nKind == sTCUnit::KIND_CARD) {
        auto* pCard = static_cast<sTCardPart*>(pUnit);
        if (pCard->bLoad != 1)
            return;
        std::deque<sLOAD_PART*> kResults;
        for (int32_t i = 0; i < 10; ++i) {
            pCard->aszFiles[i][sizeof(pCard->aszFiles[i]) - 1] = '\0';
            kResults.push_back(LoadPart(*pUnit, szFolder, pCard->aszFiles[i], 0, i, 0));
        }
        pOwner->AddLoadedParts(kResults);
        nCount = 1;
        return;
    }
    if (pUnit->nKind == sTCUnit::KIND_EMPTY_PART) {
        sLOAD_PART* pRecord = sLOAD_PART::FreeList().Take();
        pRecord->dwUserValue = pUnit->dwUserValue;
        pRecord->nPartSlot = static_cast<sTCUnitPart*>(pUnit)->nPartIndex;
        pOwner->AddLoadedPart(pRecord);
        nCount = 1;
        return;
    }
    if (pUnit->nKind != sTCUnit::KIND_PART && pUnit->nKind != sTCUnit::KIND_PART_MODE)
        return;

    auto* pPart = static_cast<sTCUnitPart*>(pUnit);
    for (sTCUnitPart::sPART& kEntry : pPart->aParts)
        kEntry.szFile[sizeof(kEntry.szFile) - 1] = '\0';
    pPart->kExtra.szFile[sizeof(pPart->kExtra.szFile) - 1] = '\0';
    // The low byte selects the body mode and the next byte flags an extra part. A KIND_PART
    // request with 0x0102 gives mode 2 plus the extra: the first file goes to slot 5, kExtra to
    // slot 6 if its part id is not 0, and the count ends at 2.
    const uint32_t dwMode = pPart->dwPartMode & 0xFF;
    const bool bExtra = ((pPart->dwPartMode >> 8) & 0xFF) == 1;
    const bool bModes = pUnit->nKind == sTCUnit::KIND_PART_MODE;
    const sTCUnitPart::sPART& kFirst = pPart->aParts[0];

    // Five files go to slots 0 to 4 as one list, so the owner gets the set in one call and the
    // count grows by 1.
    auto LoadBody = [&](int32_t nMode) {
        std::deque<sLOAD_PART*> kResults;
        for (int32_t i = 0; i < 5; ++i)
            kResults.push_back(LoadPart(*pUnit, szFolder, pPart->aParts[i].szFile, pPart->aParts[i].nPartID, i, nMode));
        pOwner->AddLoadedParts(kResults);
        ++nCount;
    };
    if (dwMode == 1 && !bModes) {
        LoadBody(0);
    } else if (dwMode == 1) {
        pOwner->AddLoadedPart(LoadPart(*pUnit, szFolder, kFirst.szFile, kFirst.nPartID, pPart->nPartIndex, 1));
        ++nCount;
    } else if (dwMode == 2) {
        pOwner->AddLoadedPart(LoadPart(*pUnit, szFolder, kFirst.szFile, kFirst.nPartID, 5, bModes ? 2 : 0));
        ++nCount;
    } else if (dwMode == 4 && bModes) {
        LoadBody(4);
    }
    if (!bExtra)
        return;
    if (bModes) {
        pOwner->AddLoadedPart(LoadPart(*pUnit, szFolder, kFirst.szFile, kFirst.nPartID, pPart->nPartIndex, 0x100));
    } else {
        std::deque<sLOAD_PART*> kResults;
        if (pPart->kExtra.nPartID != 0)
            kResults.push_back(LoadPart(*pUnit, szFolder, pPart->kExtra.szFile, pPart->kExtra.nPartID, 6, 0));
        pOwner->AddLoadedParts(kResults);
    }
    ++nCount;
}

// --- "DeleteChar" ---

void CsC_ThreadProc_Delete::DeleteOwner(sTCUnit* pUnit)
{
    CsC_Object* pOwner = pUnit->pOwner;
    if (m_bFlushing != 0)
        m_dwFlushTick = GetClientTick();
    // Reset comes before the pool release, since afterwards the object may be handed out again.
    pOwner->ResetObject();
    switch (pOwner->GetClassID()) {
    case CSC_AVOBJECT:
        CsC_AvObjectPool().Release(static_cast<CsC_AvObject*>(pOwner));
        break;
    case CSC_PARTOBJECT:
        CsC_PartObjectPool().Release(static_cast<CsC_PartObject*>(pOwner));
        break;
    case CSC_CARDOBJECT:
        CsC_CardObjectPool().Release(static_cast<CsC_CardObject*>(pOwner));
        break;
    case CSC_EFFECTOBJECT:
        CsC_EffectObjectPool().Release(static_cast<CsC_EffectObject*>(pOwner));
        break;
    case CSC_EVENTOBJECT:
        CsC_EventObjectPool().Release(static_cast<CsC_EventObject*>(pOwner));
        break;
    case CSC_EVENTTAMEROBJECT:
        CsC_EventTamerObjectPool().Release(static_cast<CsC_EventTamerObject*>(pOwner));
        break;
    default:
        // The game's classes live above this layer.
        GetLoaderHost().ReleaseGameObject(pUnit);
        break;
    }
    sTCUnit::Release(pUnit);
}

int CsC_ThreadProc_Delete::Run(sThreadStartBlock* pBlock)
{
    for (;;) {
        if (IsStopping(pBlock)) {
            if (m_kQueue.Size() == 0)
                return 0;
            StartFlushing(m_bFlushing, m_dwFlushTick);
        } else if (pBlock->pStopEvent != nullptr) {
            pBlock->pStopEvent->Wait(100);
        }
        sTCUnit* pUnit = nullptr;
        while (m_kQueue.Get(pUnit)) {
            if (pUnit->pOwner == nullptr) {
                sTCUnit::Release(pUnit);
                continue;
            }
            if (pUnit->pOwner->CanDelete()) {
                DeleteOwner(pUnit);
                continue;
            }
            const uint32_t dwNow = GetClientTick();
            // The clock works as in ProcessUnit; a drop releases only the unit and does not return
            // the object to its pool.
            if (m_bFlushing != 0 && dwNow - m_dwFlushTick >= m_dwFlushInterval.load()) {
                m_dwFlushTick = dwNow;
                sTCUnit::Release(pUnit);
                m_dwFlushTick = 0;
            } else {
                m_kDeferred.push_back(pUnit);
            }
        }
        // Back into the queue only after it has been drained, otherwise the loop above would keep
        // fetching the same undeletable object. The deferred list is thus empty at every stop
        // check, which is why the queue size alone decides the exit.
        for (sTCUnit* pDeferred : m_kDeferred)
            m_kQueue.Put(pDeferred);
        m_kDeferred.clear();
    }
}

// --- "RefCheck" ---

int CsC_ThreadProc_RefCheck::Run(sThreadStartBlock* pBlock)
{
    if (pBlock->pStopEvent == nullptr)
        return 1;
    for (;;) {
        const uint32_t dwResult = pBlock->pStopEvent->Wait(m_dwWaitMs);
        if (dwResult == WAIT_OBJECT_0)
            return 0;
        if (dwResult != WAIT_TIMEOUT)
            return 1; // the wait itself failed: eviction ends until shutdown
        if (m_pWorkLock != nullptr && m_pCache != nullptr) {
            // Waits for a running load pass to finish, so entries are not evicted while a unit is
            // being served.
            std::lock_guard<std::mutex> kGuard(*m_pWorkLock);
            m_pCache->RefCheck(GetClientTick());
        }
    }
}
