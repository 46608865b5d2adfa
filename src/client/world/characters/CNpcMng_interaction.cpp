// CNpcMng's interaction target and its per-frame walks over the NPCs.
#include "client/world/characters/CNpcMng.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/sTCUnit.h"
#include "client/table/CsNpcMng_records.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

// Setting the same object again changes nothing, so a running fade is not restarted. Null is
// accepted and clears the target; an NPC that may not be targeted leaves the previous target in
// place.
void CNpcMng::SetTarget(CsC_AvObject* pObject)
{
    if (pObject == m_pTarget)
        return;
    if (pObject != nullptr && pObject->GetClassID() == CHAR_CLASS_NPC && !static_cast<CNpc*>(pObject)->IsTargetable())
        return;
    m_pTarget = pObject;
    m_bGotchaAni = false;
    m_fAlpha = 0.0f;
    m_bFadeIn = true;
}

CNpc* CNpcMng::GetDisplayModel(uint32_t nModelID)
{
    // Cleared before the old model can be deleted below, since that model may be the current
    // target.
    m_pTarget = nullptr;
    m_fAlpha = 0.0f;
    m_bFadeIn = true;
    if (m_pDisplayModel != nullptr) {
        // For a display model m_nIDX is compared with the model id, not with a table slot.
        if (m_pDisplayModel->m_nIDX == nModelID)
            return m_pDisplayModel;
        GetWorldHost().DeleteObject(m_pDisplayModel);
    }
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kPropFlags, kDisplayLoadOption);
    m_pDisplayModel = TakePooled<CNpc>(CHAR_CLASS_NPC);
    m_pDisplayModel->InitDisplayModel(nModelID, &kCreate, CNpc::DISPLAY_MODEL);
    QueueCharacterLoad(m_pDisplayModel, sTCUnit::KIND_KFM, CharacterModelPath(nModelID));
    return m_pDisplayModel;
}

// Type id 80003 gives 80003 % 80000 = 3 and so NPC 94003. The pointer is returned while the model
// is still queued; RenderCloseUp waits until it is loaded.
CNpc* CNpcMng::GetEventNpc()
{
    if (m_pEventNpc != nullptr)
        return m_pEventNpc;
    const uint32_t nNpcID = kEventNpcBase + GetCharacters().GetMyTamerTypeID() % kTamerTypeBase;
    const CsNpcMng::sNPC* pRecord = g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), nNpcID) : nullptr;
    if (pRecord == nullptr)
        return nullptr;
    CsC_AvObject::sCREATE_INFO kCreate;
    kCreate.dwPropFlags = kEventPropFlags;
    kCreate.dwLoadOption = kLoadOption;
    const uint32_t nModelID = static_cast<uint32_t>(pRecord->nModelID);
    m_pEventNpc = TakePooled<CNpc>(CHAR_CLASS_NPC);
    m_pEventNpc->InitEventNpc(nModelID, nNpcID, &kCreate, CNpc::EVENT_NPC);
    if (CsC_AlphaProp* pAlpha = m_pEventNpc->GetAlphaProp())
        pAlpha->m_bDistanceFade = 0;
    QueueCharacterLoad(m_pEventNpc, sTCUnit::KIND_KFM, CharacterModelPath(nModelID));
    return m_pEventNpc;
}

void CNpcMng::ResetInteraction()
{
    // The target may be one of the two objects given up below, so it is dropped first. Both
    // pointers are set to null afterwards, which makes the next request create a new object.
    m_pTarget = nullptr;
    if (m_pEventNpc != nullptr) {
        GetWorldHost().ReleaseObject(m_pEventNpc);
        GetWorldHost().DeleteObject(m_pEventNpc);
        m_pEventNpc = nullptr;
    }
    if (m_pDisplayModel != nullptr) {
        GetWorldHost().DeleteObject(m_pDisplayModel);
        m_pDisplayModel = nullptr;
    }
    m_nWindowType = kNoWindow;
}

// Walks the table only; the event NPC and the display model get their update from RenderCloseUp
// while they are the target.
void CNpcMng::Update(float fDeltaTime)
{
    ForEachObject([fDeltaTime](CsC_AvObject* pObject) { static_cast<CNpc*>(pObject)->UpdateNpc(fDeltaTime); });
}

void CNpcMng::RenderLabels()
{
    ForEachObject([](CsC_AvObject* pObject) { pObject->RenderLate(); });
}

void CNpcMng::RefreshVisibility()
{
    ForEachObject([](CsC_AvObject* pObject) { static_cast<CNpc*>(pObject)->RefreshVisibility(); });
}

void CNpcMng::SetHighlight(const uint32_t* pNpcID, bool bOn)
{
    if (pNpcID == nullptr)
        return;
    // The id is copied into the lambda and compared in full, because different ids can map to the
    // same slot.
    ForEachObject([nNpcID = *pNpcID, bOn](CsC_AvObject* pObject) {
        CNpc* pNpc = static_cast<CNpc*>(pObject);
        if (pNpc->GetNpcID() != nNpcID)
            return;
        if (bOn)
            pNpc->SetHighlightOutline();
        else
            pNpc->RemoveShaderEffect();
    });
}

CsC_AvObject* CNpcMng::Pick(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest)
{
    return CObjSlotTable::Pick(kOrigin, kDir, kType, fBest, 5);
}
