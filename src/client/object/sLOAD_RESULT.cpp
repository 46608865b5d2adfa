/*
 * Counts the references on cache entries and recycles the loader's result records through one free
 * list per kind. Clearing a record forgets its block pointer without lowering the count, so
 * whoever holds the record must take over or release that reference before handing the record
 * back.
 */
#include "client/object/sLOAD_RESULT.h"

#include <atomic>

void sREF_BLOCK::AddRef()
{
    std::lock_guard<std::mutex> kGuard(kLock);
    ++nRefCount;
}

namespace {
// Blocks share no common lock, so the total across them has to be atomic.
std::atomic<size_t> s_nLiveBlocks{ 0 };
}

sREF_BLOCK::sREF_BLOCK()
{
    ++s_nLiveBlocks;
}

sREF_BLOCK::~sREF_BLOCK()
{
    --s_nLiveBlocks;
}

size_t sREF_BLOCK::GetLiveCount()
{
    return s_nLiveBlocks.load();
}

bool sREF_BLOCK::Release(uint32_t dwNow)
{
    bool bFree = false;
    {
        std::lock_guard<std::mutex> kGuard(kLock);
        if (nRefCount <= 0)
            return false;
        if (--nRefCount == 0) {
            dwLastRelease = dwNow;
            // Going from 2 to 1 leaves the stamp alone; going from 1 to 0 sets it, and a detached
            // block is then due for deletion.
            bFree = bDetached;
        }
    }
    // The decision sits in a local and the guard's scope has closed, because deleting the block
    // destroys the mutex, which must be unlocked by then.
    if (bFree)
        delete this;
    return true;
}

bool sREF_BLOCK::Detach()
{
    std::lock_guard<std::mutex> kGuard(kLock);
    bDetached = true;
    // Exactly one side frees the block: the caller on true, the last Release on false.
    return nRefCount <= 0;
}

int32_t sREF_BLOCK::GetRefCount()
{
    std::lock_guard<std::mutex> kGuard(kLock);
    return nRefCount;
}

uint32_t sREF_BLOCK::GetLastRelease()
{
    std::lock_guard<std::mutex> kGuard(kLock);
    return dwLastRelease;
}

void sLOAD_RESULT::Clear()
{
    dwUserValue = 0;
    dwModelOption = 0;
    pRefBlock = nullptr;
    kMapLights.clear();
}

void sLOAD_NIF::Clear()
{
    sLOAD_RESULT::Clear();
    spRoot = nullptr;
    pWireFrame = nullptr;
}

CsC_FreeList<sLOAD_NIF>& sLOAD_NIF::FreeList()
{
    static CsC_FreeList<sLOAD_NIF> s_kList;
    return s_kList;
}

void sLOAD_KFM::Clear()
{
    sLOAD_RESULT::Clear();
    spActor = nullptr;
    pWireFrame = nullptr;
    pSequences = nullptr;
    nSeqModelID = 0;
}

CsC_FreeList<sLOAD_KFM>& sLOAD_KFM::FreeList()
{
    static CsC_FreeList<sLOAD_KFM> s_kList;
    return s_kList;
}

void sLOAD_PART::Clear()
{
    sLOAD_RESULT::Clear();
    spRoot = nullptr;
    nPartID = 0;
    nPartSlot = 0;
    nPartMode = 0;
}

CsC_FreeList<sLOAD_PART>& sLOAD_PART::FreeList()
{
    static CsC_FreeList<sLOAD_PART> s_kList;
    return s_kList;
}

void CsC_ReleaseLoadResult(sLOAD_RESULT* pRecord)
{
    if (pRecord == nullptr)
        return;
    // The virtual Clear drops the engine references now, so a record waiting on its free list
    // keeps no model alive.
    pRecord->Clear();
    switch (pRecord->GetKind()) {
    case sLOAD_RESULT::NIF:
        sLOAD_NIF::FreeList().Release(static_cast<sLOAD_NIF*>(pRecord));
        break;
    case sLOAD_RESULT::KFM:
        sLOAD_KFM::FreeList().Release(static_cast<sLOAD_KFM*>(pRecord));
        break;
    case sLOAD_RESULT::PART:
        sLOAD_PART::FreeList().Release(static_cast<sLOAD_PART*>(pRecord));
        break;
    default:
        break;
    }
}

void CsC_DestroyLoadRecordPools()
{
    sLOAD_PART::FreeList().Destroy();
    sLOAD_NIF::FreeList().Destroy();
    sLOAD_KFM::FreeList().Destroy();
}
