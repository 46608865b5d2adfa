// CsC_PartObject's life cycle, its result queue and the attaching of loaded parts.
#include "client/object/CsC_PartObject.h"

#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_World.h"
#include "client/object/sLOAD_RESULT.h"

#include "client/shell/ClientTick.h"

#include "base/PathUtil.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/geometry/NiSkinInstance.h"

#include <cstring>
#include <vector>

const CsC_ClassRTTI CsC_PartObject::ms_kRTTI = { CSC_PARTOBJECT, &CsC_AvObject::ms_kRTTI };

namespace {

// Points every bone of every skin under `pObject` at the object of the same name under `pRoot`, when
// the body has one.
void RebindSkins(NiAVObject* pObject, NiNode* pRoot)
{
    if (pObject == nullptr)
        return;
    if (NiGeometry* pGeometry = NiTypeCastTo<NiGeometry>(pObject)) {
        NiSkinInstance* pSkin = pGeometry->GetSkinInstance();
        if (pSkin == nullptr)
            return;
        for (uint32_t i = 0; i < pSkin->GetBoneSlotCount(); ++i) {
            NiAVObject* pBone = pSkin->GetBone(i);
            if (pBone == nullptr)
                continue;
            // The slot number stays the same, so the skin's weights keep their meaning and only
            // the bone behind them changes. A bone the body lacks stays bound to the part's own
            // node and does not follow the body.
            if (NiAVObject* pBodyBone = pRoot->FindByName(pBone->GetName()))
                pSkin->SetBone(i, pBodyBone);
        }
        return;
    }
    if (NiNode* pNode = NiTypeCastTo<NiNode>(pObject)) {
        // The array can have empty places; the null check at the top ends the recursion for them.
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            RebindSkins(pNode->GetAt(i), pRoot);
    }
}

bool IsEndMarker(const sLOAD_PART* pResult)
{
    // Real results carry a part index of 0 or more, so a negative slot is free to mean the end of
    // a batch.
    return pResult->nPartSlot < 0;
}

} // namespace

CsC_PartObject::CsC_PartObject() = default;

// Queued results that were never applied still hold a part root and a cache reference, and
// m_PartRes holds one reference per attached part; both kinds are given back here.
CsC_PartObject::~CsC_PartObject()
{
    std::vector<sLOAD_PART*> kQueued;
    m_LoadedParts.PopAll(kQueued);
    for (sLOAD_PART* pResult : kQueued)
        DiscardResult(pResult);
    for (int32_t i = 0; i < kPartCount; ++i)
        ReleasePartRes(i);
}

int32_t CsC_PartObject::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CsC_PartObject::GetClassRTTI() const { return &ms_kRTTI; }

void CsC_PartObject::SetModelDir(uint32_t nModelID)
{
    const CsC_ModelTable::sMODEL* pModel = g_pModelTable != nullptr ? g_pModelTable->GetModel(nModelID) : nullptr;
    GetParentPath(m_szModelDir, sizeof(m_szModelDir), pModel != nullptr ? pModel->kInfo.szPath : "", true);
}

void CsC_PartObject::Init(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
                          const sCREATE_INFO* pCreate)
{
    // The folder is set before the base class runs, so whatever the base Init does already sees
    // the folder of the new model.
    SetModelDir(nModelID);
    CsC_AvObject::Init(nIDX, nModelID, fX, fY, fZ, fHeading, pCreate);
}

void CsC_PartObject::ResetObject()
{
    CsC_AvObject::ResetObject();
    m_bPartsReady = 0;
    m_szModelDir[0] = '\0';
    for (int32_t i = 0; i < kPartCount; ++i)
        ReleasePartRes(i);
    for (int32_t i = 0; i <= PART_COSTUME; ++i)
        m_PartInfo[i] = sPART_INFO{};
}

void CsC_PartObject::Update(float fDeltaTime, int32_t nUnused)
{
    // Parts go in before the base update, so that update already works on the changed scene tree.
    ApplyLoadedParts();
    CsC_AvObject::Update(fDeltaTime, nUnused);
}

void CsC_PartObject::ReleasePartRes(int32_t nIndex)
{
    if (m_PartRes[nIndex] == nullptr)
        return;
    m_PartRes[nIndex]->Release(GetClientTick());
    // Clearing the entry makes a second call for the same index do nothing, which callers rely on:
    // DetachChild and ApplyLoadedParts may both release one index.
    m_PartRes[nIndex] = nullptr;
}

void CsC_PartObject::DiscardResult(sLOAD_PART* pResult)
{
    if (pResult == nullptr)
        return;
    // Root and reference are emptied before the record is handed back, so it carries neither to
    // its next user. A caller that wants to keep the reference must null pRefBlock first, as
    // ApplyLoadedParts does.
    pResult->spRoot = nullptr;
    if (pResult->pRefBlock != nullptr)
        pResult->pRefBlock->Release(GetClientTick());
    pResult->pRefBlock = nullptr;
    CsC_ReleaseLoadResult(pResult);
}

void CsC_PartObject::AddLoadedParts(std::deque<sLOAD_PART*>& kResults)
{
    sLOAD_PART* pMarker = sLOAD_PART::FreeList().Take();
    pMarker->nPartSlot = -1;
    // One lock spans the whole batch, so the main thread never finds results without their marker.
    // The marker stands for one unit of the part-loaded count: three results make four queue
    // entries, yet lower the count by 1. The queue owns the results afterwards and the caller's
    // deque comes back empty.
    std::lock_guard<std::mutex> kGuard(m_csPart);
    for (sLOAD_PART* pResult : kResults)
        if (pResult != nullptr)
            m_LoadedParts.Put(pResult);
    kResults.clear();
    m_LoadedParts.Put(pMarker);
}

void CsC_PartObject::AddLoadedPart(sLOAD_PART* pResult)
{
    sLOAD_PART* pMarker = sLOAD_PART::FreeList().Take();
    pMarker->nPartSlot = -1;
    std::lock_guard<std::mutex> kGuard(m_csPart);
    // A null result still queues the marker; without it the part-loaded count would never come
    // down for this load.
    if (pResult != nullptr)
        m_LoadedParts.Put(pResult);
    m_LoadedParts.Put(pMarker);
}

void CsC_PartObject::ApplyLoadedParts()
{
    // With nothing finished the ready flag keeps its value, so a new object is not reported ready
    // before its first batch.
    if (GetPartLoaded() == 0)
        return;
    bool bChanged = false;
    {
        std::lock_guard<std::mutex> kGuard(m_csPart);
        sLOAD_PART* pResult = nullptr;
        while (m_LoadedParts.Get(pResult)) {
            if (IsEndMarker(pResult)) {
                CsC_ReleaseLoadResult(pResult);
                AddPartLoaded(-1);
                OnModelApplied();
                continue;
            }
            NiNode* pRoot = GetRoot();
            const int32_t nIndex = pResult->nPartSlot;
            // The model id is compared with the body actually loaded, not with the one last asked
            // for. A negative index cannot get here, since the marker test above catches it.
            if (pResult->dwUserValue != m_nLoadedModelID || pRoot == nullptr || nIndex >= kPartCount) {
                // Asked for another model (or for a body that never arrived): not ours to show.
                DiscardResult(pResult);
                continue;
            }
            if (pResult->spRoot != nullptr) {
                // The reference is stored after the attach has detached what the part replaces, so
                // a part that first clears its own index keeps the reference it came with.
                sREF_BLOCK* pRefBlock = pResult->pRefBlock;
                // Ownership moves to the local pointer; otherwise the DiscardResult below would
                // release a reference that m_PartRes still holds.
                pResult->pRefBlock = nullptr;
                AttachPart(pResult->spRoot, nIndex);
                ReleasePartRes(nIndex);
                m_PartRes[nIndex] = pRefBlock;
            } else {
                // A result without a root is an order to take the part off.
                DetachChild(pRoot, nIndex);
            }
            bChanged = true;
            DiscardResult(pResult);
        }
    }
    // The geometry entries still describe the old tree, so they are collected again and given
    // shaders, once for all results and after the queue lock is released.
    if (bChanged) {
        m_pNode->Recollect(m_kCreate.dwNodeOption);
        m_pNode->ApplyShaders();
    }
    // Ready means that the queue was worked through, even if every result was dropped.
    m_bPartsReady = 1;
}

void CsC_PartObject::MovePickNodeOutOfPartSlots(NiNode* pRoot)
{
    // The loader hangs the pick box after the model's own children: on a body with fewer children than
    // the first part slot it lands in a part slot, where a part would replace (and free) it.
    constexpr auto kPastParts = static_cast<unsigned int>(kFirstChild + kPartCount);
    if (m_pPickNode == nullptr)
        return;
    // Part slots are children 2 to 14. On a body with five children, 0 to 4, the pick box lands at
    // child 5, which is part index 3; it is moved to child 15.
    for (unsigned int i = kFirstChild; i < kPastParts && i < pRoot->GetArrayCount(); ++i) {
        if (pRoot->GetAt(i) != m_pPickNode)
            continue;
        // The smart pointer keeps the node alive while it has no parent; detaching it without a
        // holder could free it.
        const NiAVObjectPtr spPick = pRoot->DetachChildAtIndex(i);
        pRoot->SetChildAt(kPastParts, spPick);
        return;
    }
}

void CsC_PartObject::DetachChild(NiNode* pRoot, int32_t nIndex)
{
    MovePickNodeOutOfPartSlots(pRoot);
    pRoot->DetachChildAtIndex(static_cast<unsigned int>(nIndex + kFirstChild));
    ReleasePartRes(nIndex);
}

void CsC_PartObject::AttachPart(NiNode* pPart, int32_t nIndex)
{
    NiNode* pRoot = GetRoot();
    if (pRoot == nullptr || pPart == nullptr || nIndex < 0 || nIndex >= kPartCount)
        return;
    RebindSkins(pPart, pRoot);

    // Costume and body parts exclude each other. A costume (index 5, child 7) with a stored item
    // clears children 2 to 6; a head (index 0) clears child 7. The body item clears its own slot,
    // and the five body parts too when an item is stored for it. Other indexes clear nothing and
    // simply replace the child in their slot.
    if (nIndex == PART_COSTUME && m_PartInfo[PART_COSTUME].nItemID != 0) {
        for (int32_t i = 0; i < kBodyPartCount; ++i)
            DetachChild(pRoot, i);
    } else if (nIndex < kBodyPartCount || nIndex == PART_COSTUME) {
        DetachChild(pRoot, PART_COSTUME);
    } else if (nIndex == PART_BODY_ITEM) {
        DetachChild(pRoot, PART_BODY_ITEM);
        if (m_PartInfo[PART_BODY_ITEM].nItemID != 0)
            for (int32_t i = 0; i < kBodyPartCount; ++i)
                DetachChild(pRoot, i);
    }
    // Needed again because indexes such as the accessory reach this point without a DetachChild
    // call, which would have moved the pick node.
    MovePickNodeOutOfPartSlots(pRoot);
    pRoot->SetChildAt(static_cast<unsigned int>(nIndex + kFirstChild), pPart);
    // The flags are derived from the tree under the root, so they are read again after each
    // attach.
    m_dwModelOption = CsC_GetWorld().GetModelOptionFlags(pRoot);
}

void CsC_PartObject::ApplyPendingLoads()
{
    CsC_AvObject::ApplyPendingLoads();
    if (GetPartLoaded() != 0) {
        // Same walk as ApplyLoadedParts, but results are thrown away instead of attached. Each
        // marker must still lower the count, or CanDelete would never return true.
        std::lock_guard<std::mutex> kGuard(m_csPart);
        sLOAD_PART* pResult = nullptr;
        while (m_LoadedParts.Get(pResult)) {
            if (IsEndMarker(pResult)) {
                CsC_ReleaseLoadResult(pResult);
                AddPartLoaded(-1);
            } else {
                DiscardResult(pResult);
            }
        }
    }
    m_bPartsReady = 1;
}
