/*
 * Builds the animation infos in two steps: LoadFromActor makes one per loaded sequence with its
 * length and cycle type, then AttachModelEvents adds repeat counts, events and shader keys from
 * the model table. Infos, events and keys are taken from static free lists and go back to them on
 * Clear, so memory is reused between actors. The mutex guards filling and clearing, but
 * GetSequenceInfo reads without it and relies on both steps being finished and no Clear running.
 */
#include "client/object/CsC_LoadSequence.h"

#include "client/object/CsC_ModelTable.h"

#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/animation/sequences/NiKfmFile.h"

#include <cstring>

CsC_FreeList<CsC_LoadSequence::sSEQUENCE_INFO>& CsC_LoadSequence::InfoFreeList()
{
    static CsC_FreeList<sSEQUENCE_INFO> s_kList;
    return s_kList;
}

CsC_FreeList<CsC_LoadSequence::sTEXTKEY_EVENT>& CsC_LoadSequence::EventFreeList()
{
    static CsC_FreeList<sTEXTKEY_EVENT> s_kList;
    return s_kList;
}

CsC_FreeList<CsC_LoadSequence::sTEXTKEY_SHADER>& CsC_LoadSequence::ShaderFreeList()
{
    static CsC_FreeList<sTEXTKEY_SHADER> s_kList;
    return s_kList;
}

void CsC_LoadSequence::DestroyPools()
{
    ShaderFreeList().Destroy();
    EventFreeList().Destroy();
    // An info does not delete its events or keys itself. The infos released in this class were
    // cleared first, so none are lost here.
    InfoFreeList().Destroy();
}

void CsC_LoadSequence::sSEQUENCE_INFO::Clear()
{
    for (sTEXTKEY_EVENT* pEvent : kEvents)
        EventFreeList().Release(pEvent);
    for (sTEXTKEY_SHADER* pKey : kShaderKeys)
        ShaderFreeList().Release(pKey);
    kEvents.clear();
    kShaderKeys.clear();
    kHitEvents.clear();
    nAniID = 0;
    fEndTime = 0.0f;
    nCycleType = 0;
    nRepeatCount = 0;
    nReserved = 0;
    nHitCount = 0;
    nHitSoundIndex = 0;
}

CsC_LoadSequence::~CsC_LoadSequence()
{
    Clear();
}

void CsC_LoadSequence::LoadFromActor(NiKfmActor* pActor, int32_t nModelID)
{
    // Stored even when the actor or its KFM is null; the existing infos then stay as they were.
    m_nModelID = nModelID;
    if (pActor == nullptr || pActor->GetKfm() == nullptr)
        return;
    int32_t* pIds = nullptr;
    uint32_t nCount = 0;
    pActor->GetKfm()->GetSequenceIds(pIds, nCount);
    std::lock_guard<std::mutex> kGuard(m_kLock);
    for (uint32_t i = 0; i < nCount; ++i) {
        NiControllerSequence* pSequence = pActor->GetSequence(pIds[i]);
        if (pSequence == nullptr)
            continue;
        sSEQUENCE_INFO* pInfo = InfoFreeList().Take();
        // Take may return a used info with its old values, so it is reset before it is filled.
        pInfo->Clear();
        pInfo->nAniID = pIds[i];
        pInfo->fEndTime = pSequence->GetEndKeyTime();
        pInfo->nCycleType = static_cast<int32_t>(pSequence->GetCycleType());
        pSequence->SetTextKeys(nullptr);
        auto kIt = m_kSequences.find(pIds[i]);
        // An id met before gets the new info, and the old one is emptied and released. Pointers to
        // the old info must not be used after that.
        if (kIt != m_kSequences.end()) {
            kIt->second->Clear();
            InfoFreeList().Release(kIt->second);
            kIt->second = pInfo;
        } else {
            m_kSequences.emplace(pIds[i], pInfo);
        }
    }
    NiMemFree(pIds);
}

void CsC_LoadSequence::AttachModelEvents(uint32_t nModelID)
{
    // The flag is set under the lock, so a second caller waits for the first instead of reading a
    // half-filled table.
    std::lock_guard<std::mutex> kGuard(m_kLock);
    if (m_bEventsAttached == 1)
        return;
    // Set before the model lookup, so a model the table lacks also counts as attached and is not
    // looked up again until Clear.
    m_bEventsAttached = 1;
    const CsC_ModelTable::sMODEL* pModel = g_pModelTable != nullptr ? g_pModelTable->GetModel(nModelID) : nullptr;
    if (pModel == nullptr)
        return;
    for (auto& [nAniID, pInfo] : m_kSequences) {
        pInfo->nReserved = 0;
        auto kGroup = pModel->kGroups.find(static_cast<uint32_t>(nAniID));
        if (kGroup == pModel->kGroups.end())
            continue;
        const sMODEL_GROUP* pGroup = kGroup->second;
        pInfo->nRepeatCount = pGroup->kHeader.nRepeatCount;
        for (int32_t i = 0; i < pGroup->kEvents.nCount; ++i) {
            const sMODEL_EVENT* pSource = pGroup->kEvents[i];
            // A recycled event still holds its old values, so each field is assigned below. A
            // field added to sTEXTKEY_EVENT must be copied here too.
            sTEXTKEY_EVENT* pEvent = EventFreeList().Take();
            pEvent->fTime = pSource->fTime;
            pEvent->nType = pSource->nType;
            pEvent->nValue = pSource->nValue;
            pEvent->dwFlags = pSource->dwFlags;
            std::memcpy(pEvent->afOffset, pSource->afOffset, sizeof(pEvent->afOffset));
            std::memcpy(pEvent->szText, pSource->szText, sizeof(pEvent->szText));
            pEvent->szText[sizeof(pEvent->szText) - 1] = '\0';
            pEvent->fScalePercent = pSource->fScalePercent;
            pEvent->nScaleMode = pSource->nScaleMode;
            std::memcpy(pEvent->afParam, pSource->afParam, sizeof(pEvent->afParam));
            const int32_t nIndex = static_cast<int32_t>(pInfo->kEvents.size());
            pInfo->kEvents.push_back(pEvent);
            // The hit list holds positions in kEvents, not pointers. Events of type 1, type 3 with
            // value 0, type 4 with value 5 and type 3 with value 2 give kHitEvents {1, 3},
            // nHitCount 2 and nHitSoundIndex 2. A type 3 event with value 5 is stored but not
            // counted.
            if (pEvent->nType == 3 && pEvent->nValue >= 0 && pEvent->nValue <= 2) {
                pInfo->kHitEvents.push_back(nIndex);
                ++pInfo->nHitCount;
            } else if (pEvent->nType == 4 && pEvent->nValue >= 0 && pEvent->nValue <= 7) {
                // The last match wins. The index is also 0 when there was no match, so 0 alone
                // does not prove that a hit sound exists.
                pInfo->nHitSoundIndex = nIndex;
            }
        }
        for (int32_t i = 0; i < pGroup->kShaders.nCount; ++i) {
            const sMODEL_SHADER* pSource = pGroup->kShaders[i];
            sTEXTKEY_SHADER* pKey = ShaderFreeList().Take();
            std::memcpy(pKey->szNodeName, pSource->szNodeName, sizeof(pKey->szNodeName));
            pKey->szNodeName[sizeof(pKey->szNodeName) - 1] = '\0';
            pKey->nType = pSource->nType;
            std::memcpy(pKey->adwParam, pSource->adwParam, sizeof(pKey->adwParam));
            pInfo->kShaderKeys.push_back(pKey);
        }
    }
}

CsC_LoadSequence::sSEQUENCE_INFO* CsC_LoadSequence::GetSequenceInfo(int32_t nAniID)
{
    // The table keeps ownership: the info returns to the free list on Clear, so the pointer must
    // not be held past that.
    auto kIt = m_kSequences.find(nAniID);
    return kIt != m_kSequences.end() ? kIt->second : nullptr;
}

void CsC_LoadSequence::Clear()
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    for (auto& [nAniID, pInfo] : m_kSequences) {
        pInfo->Clear();
        InfoFreeList().Release(pInfo);
    }
    m_kSequences.clear();
    // Reset so that a refilled table can have its events attached again.
    m_bEventsAttached = 0;
}

bool CsC_LoadSequence::IsEventsAttached()
{
    // The flag is raised before the events are copied, so without the lock this could answer true
    // for a half-filled table.
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return m_bEventsAttached == 1;
}

size_t CsC_LoadSequence::GetCount()
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return m_kSequences.size();
}
