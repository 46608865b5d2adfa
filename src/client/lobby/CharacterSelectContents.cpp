/*
 * Keeps a list of slot records and the number of the selected one, and turns actions on them into
 * gate requests, messages and window notifications. The handlers subscribed in the constructor
 * fill and change the same list when answers arrive. Actions look the record up by m_nSelectedSlot
 * each time instead of holding a pointer, because a new character list replaces the records. A
 * delete or start request changes no record itself; that is left to the later answer event.
 */
#include "client/lobby/CharacterSelectContents.h"

#include "client/network/cCliGate.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PartObject.h"

#include <algorithm>

CharacterSelectContents::CharacterSelectContents()
{
    // A content made before the event manager exists subscribes to nothing, and nothing here tries
    // again later.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(GE_CHARACTER_DELETE_RESULT, this, &CharacterSelectContents::OnDeleteResult);
    g_pGameEventMng->AddEvent(GE_DELETE_CONFIRM, this, &CharacterSelectContents::OnDeleteConfirm);
    g_pGameEventMng->AddEvent(GE_CHARACTER_LIST, this, &CharacterSelectContents::SetCharacterList);
    g_pGameEventMng->AddEvent(GE_TAMER_SELECT_SUCCESS, this, &CharacterSelectContents::OnSelectSuccess);
    g_pGameEventMng->AddEvent(GE_CHARACTER_ADDED, this, &CharacterSelectContents::OnCharacterAdded);
    g_pGameEventMng->AddEvent(GE_FIRST_EMPTY_SLOT, this, &CharacterSelectContents::OnFirstEmptySlotQuery);
}

CharacterSelectContents::~CharacterSelectContents()
{
    // The subscriptions hold this object's address, so they must go before it does.
    UnsubscribeAll(this);
    ClearSlots();
}

// ---------------------------------------------------------------- queries

CharacterSelectContents::sSlotInfo* CharacterSelectContents::FindSlot(int nSlot)
{
    for (sSlotInfo& kSlot : m_kSlots) {
        if (kSlot.nSlot == nSlot)
            return &kSlot;
    }
    return nullptr;
}

bool CharacterSelectContents::HasAnyCharacter() const
{
    return std::any_of(m_kSlots.begin(), m_kSlots.end(), [](const sSlotInfo& kSlot) { return kSlot.HasCharacter(); });
}

bool CharacterSelectContents::HasFreeSlot() const
{
    return GetFirstEmptySlot() >= 0;
}

int CharacterSelectContents::GetFirstEmptySlot() const
{
    // A locked slot cannot hold a new character, so it is never offered for one.
    for (const sSlotInfo& kSlot : m_kSlots) {
        // With slots 0 and 1 taken, 2 empty and 3 locked, this gives 2.
        if (!kSlot.HasCharacter() && kSlot.bLocked == 0)
            return kSlot.nSlot;
    }
    return -1;
}

// ---------------------------------------------------------------- actions

void CharacterSelectContents::NotifyInt(int nNotifyID, int nValue)
{
    ContentsStream kStream;
    kStream.WriteInt(nValue);
    Notify(nNotifyID, kStream, &IUIContentObserver<CharacterSelectContents>::Notify);
}

void CharacterSelectContents::SelectSlot(int nSlot)
{
    // Stored before the notification, so an observer that calls GetSelectedSlot already reads the
    // new number.
    m_nSelectedSlot = nSlot;
    NotifyInt(NOTIFY_SELECTION, nSlot);
}

bool CharacterSelectContents::StartSelected()
{
    const sSlotInfo* pSlot = FindSlot(m_nSelectedSlot);
    if (pSlot == nullptr) {
        PrintMessageByCode(kMsgStartNoSlot);
        return false;
    }
    if (pSlot->bLocked != 0) {
        PrintMessageByCode(kMsgLockedSlot);
        return false;
    }
    // This slot is itself open and empty, so GoToCreate is sure to find a free one and its result
    // need not be checked.
    if (!pSlot->HasCharacter()) {
        GoToCreate();
        return true;
    }
    // Without a gate client the request could not leave: no waiting box that nothing would close.
    if (net::g_pGate == nullptr)
        return false;
    // The box stays up until OnSelectSuccess or SetCharacterList closes it by the same code.
    PrintMessageByCode(kMsgWaiting);
    net::g_pGate->SendTamerSelect(pSlot->nSlot);
    return true;
}

bool CharacterSelectContents::GoToCreate()
{
    if (!HasFreeSlot()) {
        PrintMessageByCode(kMsgNoFreeSlot);
        return false;
    }
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->PushFlow(FLOW_CHARACTER_CREATE);
    return true;
}

bool CharacterSelectContents::RequestDelete(const wchar_t* szText)
{
    if (szText == nullptr)
        return false;
    const sSlotInfo* pSlot = FindSlot(m_nSelectedSlot);
    if (pSlot == nullptr) {
        PrintMessageByCode(kMsgDeleteNoSlot);
        return false;
    }
    if (!pSlot->HasCharacter() || pSlot->bLocked != 0)
        return false;
    if (net::g_pGate != nullptr)
        net::g_pGate->SendSlotRequest1304(static_cast<uint32_t>(pSlot->nSlot), szText);
    return true;
}

void CharacterSelectContents::UpdateSelectedModels(double /*dTime*/, float fDeltaTime)
{
    sSlotInfo* pSlot = FindSlot(m_nSelectedSlot);
    if (pSlot == nullptr)
        return;
    // The cast gives the braced list a single element type; pTamer is a CsC_PartObject pointer,
    // and mixed types would not compile.
    for (CsC_AvObject* pModel : {static_cast<CsC_AvObject*>(pSlot->pTamer), pSlot->pPelko, pSlot->pPet}) {
        if (pModel != nullptr)
            pModel->Update(fDeltaTime, 1);
    }
}

void CharacterSelectContents::ClearSlots()
{
    // The record has no destructor that gives its models back, so dropping the list without this
    // loop would leave them in the character manager.
    for (sSlotInfo& kSlot : m_kSlots)
        kSlot.Clear();
    m_kSlots.clear();
    m_nSelectedSlot = -1;
}
