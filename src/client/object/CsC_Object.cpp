/*
 * Keeps the load bookkeeping that a pooled object shares between threads: one resource-cache
 * reference and three counters. A request raises the request count; its completion moves the work
 * to the model or part count, which stays up until someone applies the result and lowers it again.
 * CanLoad and CanDelete read only these counters. The reference changes hands under the recursive
 * load-state lock, while each counter is read and changed under its own mutex.
 */
#include "client/object/CsC_Object.h"

#include "client/object/sLOAD_RESULT.h"

#include "client/shell/ClientTick.h"

const CsC_ClassRTTI CsC_Object::ms_kRTTI = { CSC_OBJECT, nullptr };

// Goes through the virtual GetClassRTTI, so the search starts at the record of the object's real
// class, not at this one.
bool CsC_Object::IsKindOf(int32_t nClassID) const
{
    const CsC_ClassRTTI* pRecord = GetClassRTTI();
    return pRecord != nullptr && pRecord->IsKindOf(nClassID);
}

CsC_Object::CsC_Object() = default;

CsC_Object::~CsC_Object() = default;

int32_t CsC_Object::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CsC_Object::GetClassRTTI() const { return &ms_kRTTI; }

void CsC_Object::ResetObject()
{
    // The use count rises last, after the fields are cleared; from then on a CsC_ObjectRef stored
    // earlier reads as null. The load counters are not touched here.
    ReleaseResourceRef();
    m_nIDX = 0;
    m_nModelID = 0;
    RaiseUseCount();
}

void CsC_Object::PreDelete() {}

bool CsC_Object::CanDelete()
{
    return GetModelLoaded() == 0 && GetPartLoaded() == 0 && GetLoadRequest() == 0;
}

bool CsC_Object::CanLoad(bool)
{
    // Requests still under way do not count here, unlike in CanDelete; only results not yet
    // applied hold a load back.
    return GetModelLoaded() == 0 && GetPartLoaded() == 0;
}

void CsC_Object::ChangeModel(uint32_t nModelID)
{
    m_nModelID = nModelID;
    ReleaseResourceRef();
}

void CsC_Object::ChangeModelEx(uint32_t nModelID, int32_t)
{
    ChangeModel(nModelID);
}

void CsC_Object::SetLoadResult(sLOAD_RESULT* pRecord)
{
    if (pRecord == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
    // This call takes m_csLoadState a second time on the same thread, which works only because the
    // mutex is recursive.
    ReleaseResourceRef();
    m_pRefRes = pRecord->pRefBlock;
}

void CsC_Object::LoadComplete(int32_t nKind, int32_t nCount)
{
    // The loaded count rises before the request count falls, so the work never vanishes from all
    // counters at once. For kind 3 with count 1, the part count goes from 0 to 1, then the request
    // count from 1 to 0. A kind in neither group only lowers the request count.
    if (IsModelLoadKind(nKind))
        AddModelLoaded(nCount);
    else if (IsPartLoadKind(nKind))
        AddPartLoaded(nCount);
    AddLoadRequestCount(-1);
}

void CsC_Object::AddLoadRequest()
{
    AddLoadRequestCount(1);
}

void CsC_Object::ApplyLoadedModel(int32_t) {}

void CsC_Object::ReleaseResourceRef()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
    if (m_pRefRes == nullptr)
        return;
    m_pRefRes->Release(GetClientTick());
    m_pRefRes = nullptr;
}

sREF_BLOCK* CsC_Object::GetRefRes()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
    return m_pRefRes;
}

int32_t CsC_Object::GetModelLoaded()
{
    std::lock_guard<std::mutex> kGuard(m_csModelLoaded);
    return m_nModelLoaded;
}

int32_t CsC_Object::GetPartLoaded()
{
    std::lock_guard<std::mutex> kGuard(m_csPartLoaded);
    return m_nPartLoaded;
}

int32_t CsC_Object::GetLoadRequest()
{
    std::lock_guard<std::mutex> kGuard(m_csLoadRequest);
    return m_nLoadRequest;
}

void CsC_Object::AddModelLoaded(int32_t nDelta)
{
    std::lock_guard<std::mutex> kGuard(m_csModelLoaded);
    m_nModelLoaded += nDelta;
}

void CsC_Object::AddPartLoaded(int32_t nDelta)
{
    std::lock_guard<std::mutex> kGuard(m_csPartLoaded);
    m_nPartLoaded += nDelta;
}

void CsC_Object::AddLoadRequestCount(int32_t nDelta)
{
    std::lock_guard<std::mutex> kGuard(m_csLoadRequest);
    m_nLoadRequest += nDelta;
}
