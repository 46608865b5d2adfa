// The evolution store model's game events, the windows' actions and the store's closing.
#include "client/windows/character/cEvolutionStoreContents.h"

#include "client/lobby/LobbyText.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/playerdata/cData_Inven.h"

namespace {

// Turns game events and the windows' calls into checks, message boxes, observer notifications and
// packets. Opening stores the NPC, loads its exchanges and starts listening for inventory changes;
// CloseStore undoes this, and an m_nNpcID of 0 stands for closed. RequestExchange leaves its
// values in a message box, and the flow resumes in OnNameRequest or OnPartnerChosen when the
// matching event arrives. Between the partner choice and the confirmation text, m_nPendingIndex is
// the one thing remembered.
constexpr int32_t kNpcClass = 16;
constexpr int32_t kNpcTypeSpirit = 18;
constexpr int32_t kNpcTypeExtra = 24;
// The values box 30703 carries first: what its OK fires.
constexpr int32_t kBoxNameRequest = 1;   // event 412 with the creature id
constexpr int32_t kBoxPartnerChosen = 3; // event 411 with the stored index

// The values go to the most recent box, so this must directly follow the PrintMessageByCode that
// opened it; a message printed in between would receive them instead.
void SetBoxValues(std::initializer_list<int32_t> kValues)
{
    GetMessageBoxes().KeepValuesInLastBox(kValues.begin(), static_cast<int>(kValues.size()));
}

} // namespace

cEvolutionStoreContents::cEvolutionStoreContents()
{
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(GE_EVOLUTION_STORE_OPEN, this, &cEvolutionStoreContents::OnOpenStore);
    g_pGameEventMng->AddEvent(GE_EVOLUTION_STORE_CLOSE, this, &cEvolutionStoreContents::OnCloseStore);
    g_pGameEventMng->AddEvent(GE_EVOLUTION_STORE_PARTNER_CHOSEN, this, &cEvolutionStoreContents::OnPartnerChosen);
    g_pGameEventMng->AddEvent(GE_EVOLUTION_STORE_NAME_REQUEST, this, &cEvolutionStoreContents::OnNameRequest);
    g_pGameEventMng->AddEvent(GE_EVOLUTION_STORE_NAME_ENTERED, this, &cEvolutionStoreContents::OnNameEntered);
    g_pGameEventMng->AddEvent(GE_EVOLUTION_STORE_PARTNER_RECEIVED, this, &cEvolutionStoreContents::OnPartnerReceived);
    g_pGameEventMng->AddEvent(GE_EVOLUTION_STORE_SPIRIT_RECEIVED, this, &cEvolutionStoreContents::OnSpiritReceived);
}

cEvolutionStoreContents::~cEvolutionStoreContents()
{
    // Removal goes by owner, so it also covers the inventory handler when the store is still open.
    // A handler left behind would be called on a destroyed object.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    RemoveAllObservers();
    WipeConfirmText();
}

void cEvolutionStoreContents::NotifyEmpty(int nNotifyID)
{
    ContentsStream kStream;
    Notify(nNotifyID, kStream, &IUIContentObserver<cEvolutionStoreContents>::Notify);
}

void cEvolutionStoreContents::WipeConfirmText()
{
    Lobby::WipeText(m_strConfirmText);
}

std::wstring cEvolutionStoreContents::GetTitle() const
{
    if (m_pNpc == nullptr || m_pNpc->GetClassID() != kNpcClass)
        return {};
    switch (m_pNpc->GetNpcType()) {
    case kNpcTypeSpirit: return GetUIText("SPRITI_EVOLUTION_WINDOW_TITLE");
    case kNpcTypeExtra: return GetUIText("EXTRA_EVOLUTION_WINDOW_TITLE");
    default: return {};
    }
}

// The pointer leads into m_mapExchange and dies when ResetData or LoadExchanges clears the map, so
// callers should fetch it anew and not keep it.
const cEvolutionStoreContents::ExchangeList* cEvolutionStoreContents::GetExchangeList(uint16_t nTab) const
{
    const auto it = m_mapExchange.find(nTab);
    return it != m_mapExchange.end() ? &it->second : nullptr;
}

const cEvolutionStoreContents::sExchangeData* cEvolutionStoreContents::FindExchange(uint16_t nTab, int32_t nObtainedID,
                                                                                   uint16_t nMode) const
{
    const ExchangeList* pList = GetExchangeList(nTab);
    if (pList == nullptr)
        return nullptr;
    // Two records with the same id and mode are not told apart: the first in table order wins.
    for (const sExchangeData& kExchange : *pList)
        if (kExchange.nObtainedID == nObtainedID && kExchange.nMode == nMode)
            return &kExchange;
    return nullptr;
}

// Clears the data alone. The inventory handler, the naming dialog and the window are left to
// CloseStore.
void cEvolutionStoreContents::ResetData()
{
    m_pNpc = nullptr;
    m_nNpcID = 0;
    m_mapExchange.clear();
    m_nPendingIndex = -1;
}

// --- 409, 410: opening and closing ---

void cEvolutionStoreContents::OnOpenStore(void* pPayload)
{
    auto* pObject = static_cast<CsC_AvObject*>(pPayload);
    if (pObject == nullptr || g_pGameIF == nullptr || pObject->GetClassID() != kNpcClass)
        return;
    auto* pNpc = dynamic_cast<CNpc*>(pObject);
    if (pNpc == nullptr)
        return;
    const auto nNpcID = static_cast<int32_t>(pNpc->GetNpcID());
    // Returning here keeps a pending choice and avoids registering the inventory handler again
    // when the player talks to the same NPC twice.
    if (nNpcID == m_nNpcID)
        return;  // the store is open for this NPC already
    m_nNpcID = nNpcID;
    m_pNpc = pNpc;
    LoadExchanges(nNpcID);
    // The owned flags must be set before the window opens, since loading leaves them at 0.
    RefreshConditions();
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->AddEvent(cData_Inven::kEventItemChanged, this, &cEvolutionStoreContents::OnInventoryChanged);
    g_pGameIF->OpenWindow(kWindowType, 0, 0, true);
}

void cEvolutionStoreContents::OnCloseStore(void*)
{
    CloseStore();
}

void cEvolutionStoreContents::CloseStore()
{
    // Resetting first puts m_nNpcID back to 0; otherwise OnOpenStore would take the next talk to
    // this NPC for a store already open.
    ResetData();
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->DeleteEventHandler(cData_Inven::kEventItemChanged, this);
    if (g_pGameIF != nullptr) {
        // The bags that were shown beside the store come back to the front and take input again.
        const int nBags = UI::GetInterfaceHost().GetBagCount();
        for (int i = 0; i < nBags; ++i) {
            if (!g_pGameIF->IsShowWindow(WT_INVENTORY, i))
                continue;
            if (cBaseWindow* pBag = g_pGameIF->OpenWindow(WT_INVENTORY, i, i, false))
                pBag->SetEnableWindow(true);
        }
    }
    cCreateName::DeleteInstanceOf(kWindowType, 0);
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(kWindowType, 0, false);
}

// --- the get action ---

void cEvolutionStoreContents::RequestExchange(uint16_t nTab, uint16_t nMode, int32_t nObtainedID)
{
    if (g_pDataMng == nullptr)
        return;
    // The window passes ids, not a pointer, so the exchange is looked up afresh; one that has gone
    // since ends the request silently.
    const sExchangeData* pExchange = FindExchange(nTab, nObtainedID, nMode);
    if (pExchange == nullptr)
        return;
    // The money total is 64-bit; the cost fits in 32.
    if (static_cast<int64_t>(pExchange->nMoney) > g_pDataMng->GetInven().GetMoney().GetTotal()) {
        PrintMessageByCode(kMsgNoMoney);
        return;
    }
    if (!CheckMaterials(*pExchange))
        return;
    // A copy, because the message call is given a writable pointer and the exchange is const.
    std::wstring strName = pExchange->strName;
    if (nTab == kTabPartner) {
        PrintMessageByCode(kMsgConfirmExchange, strName.data(), strName.data());
        SetBoxValues({kBoxNameRequest, pExchange->nObtainedID});
        return;
    }
    // The partner tab has returned by now. What remains needs a main material, because front() on
    // an empty list is undefined.
    if (nTab != kTabItem || pExchange->kMain.empty())
        return;
    // The first main material alone decides which partner is asked for.
    const sMaterialData& kPartner = pExchange->kMain.front();
    const std::vector<int32_t> kQualifying = QualifyingPartners(kPartner.nID, kPartner.nAmount);
    // One match needs no choice: if just record 2 qualifies, the box keeps {3, 2}. If records 0
    // and 2 qualify, the observers are asked to choose; a count of zero takes that path too.
    if (kQualifying.size() != 1) {
        ContentsStream kStream;
        // Creature id first, then least level: the reader of the stream must take them in this
        // order.
        kStream.WriteInt(kPartner.nID);
        kStream.WriteInt(kPartner.nAmount);
        Notify(NOTIFY_CHOOSE_PARTNER, kStream, &IUIContentObserver<cEvolutionStoreContents>::Notify);
        return;
    }
    PrintMessageByCode(kMsgConfirmExchange, strName.data(), strName.data());
    SetBoxValues({kBoxPartnerChosen, kQualifying.front()});
}

void cEvolutionStoreContents::SelectCandidate(int32_t nStoredIndex, int32_t /*nCreatureID*/)
{
    if (g_pDataMng == nullptr)
        return;
    if (g_pDataMng->GetInven().CountEmptySlots() > 0) {
        PrintMessageByCode(kMsgConfirmPartner);
        // Unlike box 30703, this one keeps the bare index without a leading kind.
        SetBoxValues({nStoredIndex});
        CloseCandidates();
        return;
    }
    PrintMessageByCode(kMsgInventoryFull);
    NotifyEmpty(NOTIFY_CLOSE_SELECTION);
}

void cEvolutionStoreContents::CloseCandidates()
{
    NotifyEmpty(NOTIFY_CLOSE_SELECTION);
}

// --- 411: the item tab's confirmation ---

void cEvolutionStoreContents::OnPartnerChosen(void* pPayload)
{
    if (pPayload == nullptr || g_pDataMng == nullptr)
        return;
    // Tested again although SelectCandidate did so: the bag may have filled while the box was
    // open, and the path with a single qualifying partner has not tested it at all.
    if (g_pDataMng->GetInven().CountEmptySlots() <= 0) {
        PrintMessageByCode(kMsgInventoryFull);
        return;
    }
    // The index is copied out of the payload because it is needed later, when the confirmation
    // text arrives.
    m_nPendingIndex = *static_cast<const int32_t*>(pPayload);
    NotifyEmpty(NOTIFY_ASK_CONFIRMATION);
}

void cEvolutionStoreContents::ConfirmPassword(const std::wstring& strText)
{
    // An empty text leaves m_nPendingIndex as it is, so the player can type again.
    if (net::g_pGame == nullptr || strText.empty())
        return;
    m_strConfirmText = strText;
    // The packet counts slots from 1: stored index 0 is sent as 1, index 2 as 3.
    net::g_pGame->SendSpirit_PelkoToSpirit(static_cast<uint8_t>(m_nPendingIndex + 1), m_strConfirmText.c_str(),
                                           static_cast<uint32_t>(m_nNpcID));
    // Wiped before the observers are told, so they already find the buffer empty.
    WipeConfirmText();
    m_nPendingIndex = -1;
    NotifyEmpty(NOTIFY_CONFIRMATION_DONE);
}

void cEvolutionStoreContents::CancelPassword()
{
    // Nothing is sent. Observers get the same notification as after a send, so they cannot tell
    // the two apart by it.
    m_nPendingIndex = -1;
    NotifyEmpty(NOTIFY_CONFIRMATION_DONE);
}

// --- 412, 413: the partner tab's name ---

void cEvolutionStoreContents::OnNameRequest(void* pPayload)
{
    if (pPayload == nullptr || g_pDataMng == nullptr)
        return;
    // A free record is required before the name is asked for, so the player does not type one in
    // vain.
    if (g_pDataMng->GetTactics().FindFreeRecord() == nullptr) {
        PrintMessageByCode(kMsgNoPartnerSlot);
        return;
    }
    // The creature id travels with the dialog and comes back as nTarget in OnNameEntered; the
    // model itself does not store it.
    if (cCreateName* pDialog = cCreateName::NewInstance(kWindowType, 0, -1, -1))
        pDialog->SetTarget(*static_cast<const int32_t*>(pPayload));
}

void cEvolutionStoreContents::OnNameEntered(void* pPayload)
{
    // An NPC id of 0 means the store was closed meanwhile, and a name arriving late is dropped.
    if (pPayload == nullptr || net::g_pGame == nullptr || m_nNpcID == 0)
        return;
    const auto& kName = *static_cast<const cCreateName::sSTORE_NAME*>(pPayload);
    net::g_pGame->SendEvolutionStore_3239(static_cast<uint32_t>(kName.nTarget),
                                          kName.szName != nullptr ? kName.szName : L"",
                                          static_cast<uint32_t>(m_nNpcID));
}

// --- 414, 415, 30: the answers and the inventory ---

void cEvolutionStoreContents::OnPartnerReceived(void*)
{
    // Flags first, then the notification, because observers read bOwned when they redraw.
    RefreshConditions();
    NotifyEmpty(NOTIFY_REFRESH);
}

void cEvolutionStoreContents::OnSpiritReceived(void*)
{
    // The answer ends the item exchange, so no stored index may stay pending.
    m_nPendingIndex = -1;
    RefreshConditions();
    NotifyEmpty(NOTIFY_REFRESH);
}

void cEvolutionStoreContents::OnInventoryChanged(void*)
{
    RefreshConditions();
    NotifyEmpty(NOTIFY_REFRESH);
}
