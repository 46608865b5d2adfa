// The talk window's rows under the mouse and what a clicked row does.
#include "client/windows/quest/cTalk.h"

#include "client/lobby/ItemNameText.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/CommunityPayloads.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/sNPC_TYPE_BASE.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/windows/character/cMakeTactics.h"
#include "client/windows/character/cOvrelWindow.h"
#include "client/windows/character/CPelkoArchiveContents.h"
#include "client/windows/commerce/CItemProductionContents.h"
#include "client/windows/commerce/CStoreContents.h"
#include "client/windows/commerce/InventoryWindows.h"
#include "client/windows/commerce/cElementItem_Attach.h"
#include "client/windows/commerce/cElementItem_Check.h"
#include "client/windows/commerce/cWarehouse.h"
#include "client/windows/common/GotchaMachineAccess.h"
#include "client/windows/common/MessageBoxValues.h"
#include "client/windows/quest/TalkWindows.h"
#include "client/windows/quest/cQuestRev.h"
#include "client/windows/social/cCommunityContent.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/CNpc.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"

#include "net/ServerTime.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kClickSound = 3;
constexpr int kMaxActiveQuests = 20;
constexpr int kMsgTooManyQuests = 14002;
constexpr int kMsgInGuild = 30146;
constexpr int kMsgGuildItems = 30149;
constexpr uint32_t kGuildFoundingItem = 26001;
constexpr int kGuildItemType = 75;
constexpr int kMsgNoItem = 30102;
constexpr int kMsgMoney = 30103;
constexpr uint32_t kCapsuleCoinItem = 6504;
constexpr int kCapsuleCoinType = 100;
constexpr int kMsgInventoryFull = 11015;
constexpr int kMsgCapsuleConfirm = 20022;
constexpr int kMsgPortalMoney = 20066;
constexpr int kMsgPortalTicket = 20067;
constexpr int kMsgWaiting = 10019;
constexpr int kMsgNoTeam = 30621;
constexpr int kMsgCardVoteInfo = 30740;
constexpr int kGotchaParameter = 15;
constexpr int kGuildSetting = 1;
constexpr int kTicketPortalKind = 1;



void FireWithNpc(int nEvent, CsC_AvObject* pNpc)
{
    FireGameEvent(nEvent, pNpc);
}

void PushFlow(int nFlowID)
{
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->PushFlow(nFlowID);
}

} // namespace

// A click takes two passes: a press over the rows sets m_bPressed and a later release runs the
// action of the row then under the cursor. Leaving the rows in between drops the press, so a
// release that began elsewhere does nothing.
bool cTalk::UpdateMenuMouse()
{
    const CsPoint kRoot = GetRootClient();
    CsPoint kAt{ kRoot.x + kRowsX, kRoot.y + kRowsY };
    cString* pRow = nullptr;
    // kAt goes in as the top-left corner of the rows; what it holds afterwards becomes the hover
    // point where Render puts the selection bar.
    const int nState = m_kRows.CheckClickLine(&pRow, nullptr, nullptr, kAt, kRowGap, kRowBoxWidth, kRowBoxHeight);
    if (nState == CCursor::OUTSIDE || pRow == nullptr) {
        m_bPressed = false;
        return false;
    }
    if (nState == CCursor::PRIMARY_DOWN) {
        m_bPressed = true;
    } else if (nState == CCursor::PRIMARY_UP && m_bPressed) {
        m_bPressed = false;
        if (!pRow->IsEnable())
            return false;
        PlayInterfaceSound(kClickSound);
        // The row may be rebuilt by its own action: its values are taken first.
        const int nAction = pRow->m_anTag[ROW_ACTION];
        const int nParameter = pRow->m_anTag[ROW_PARAMETER];
        const int nPortalID = pRow->m_anTag[ROW_PORTAL_ID];
        const int nPortalKind = pRow->m_anTag[ROW_PORTAL_KIND];
        // On true the function leaves at once and does not touch pRow again, because AcceptQuest
        // may have deleted every row through SetTarget.
        if (RunAction(nAction, nParameter, nPortalID, nPortalKind))
            return true;
        Close(false);
    }
    m_bHover = true;
    m_ptHover = kAt;
    return true;
}

// The bags are opened first so that the main bag is in place when the window is docked beside it.
// Callers cast the result with dynamic_cast, so a null or a window of another class just skips
// their setup.
cBaseWindow* cTalk::OpenService(int nType, bool bDock)
{
    OpenAllBags();
    cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->OpenWindow(nType, 0, 0, true) : nullptr;
    if (pWindow == nullptr || !bDock)
        return pWindow;
    PlaceBesideMainBag(*pWindow);
    return pWindow;
}

// False tells UpdateMenuMouse to close the talk, and that is also the answer when a service window
// could not be opened. True is kept for actions that still need the talk, such as a question box
// waiting for its answer.
bool cTalk::RunAction(int nAction, int nParameter, int nPortalID, int nPortalKind)
{
    CNpc* pNpc = AsNpc(m_pTarget);
    switch (nAction) {
    case ACT_STORE: {
        CStoreContents::sOPEN kOpen{ pNpc, nParameter };
        FireGameEvent(CStoreContents::EVENT_OPEN, &kOpen);
        return false;
    }
    case ACT_OVREL_SELL:
    case ACT_OVREL_SCAN:
        // Selling and scanning share one window class and differ only in the window type that is
        // opened.
        if (auto* pTrade = dynamic_cast<cOvrelWindow*>(OpenService(nAction == ACT_OVREL_SELL ? WT_OVREL_SELL : WT_OVREL_SCAN, true)))
            pTrade->SetNpc(m_pTarget);
        return false;
    // The result is passed on because the quest may answer with a helper text inside this same
    // window.
    case ACT_QUEST_ACCEPT: return AcceptQuest(static_cast<uint32_t>(nParameter));
    case ACT_QUEST_COMPLETE: CompleteQuest(static_cast<uint32_t>(nParameter)); return false;
    case ACT_MAKE_TACTICS:
        if (auto* pHatch = dynamic_cast<cMakeTactics*>(OpenService(WT_MAKE_TACTICS, true)))
            pHatch->SetTarget(m_pTarget, false);
        return false;
    case ACT_KEST_CENTER: PushFlow(FLOW_KEST_CENTER); return false;
    case ACT_ELEMENT_CHECK:
        if (auto* pCheck = dynamic_cast<cElementItem_Check*>(OpenService(WT_ELEMENT_CHECK, false)))
            pCheck->SetNpc(pNpc);
        return false;
    case ACT_ELEMENT_ATTACH:
        if (auto* pAttach = dynamic_cast<cElementItem_Attach*>(OpenService(WT_ELEMENT_ATTACH, false)))
            pAttach->SetNpc(pNpc);
        return false;
    case ACT_WAREHOUSE:
        if (auto* pWarehouse = dynamic_cast<cWarehouse*>(OpenService(WT_WAREHOUSE, false)))
            pWarehouse->SetNpc(pNpc);
        return false;
    case ACT_TACTICS_HOUSE: FireWithNpc(CPelkoArchiveContents::EVENT_OPEN_BY_NPC, m_pTarget); return false;
    case ACT_SKILL: cGameInterface::OpenWindowSafe(WT_SKILL_FORSTER); return false;
    case ACT_PORTAL: return MovePortal(nParameter, nPortalID, nPortalKind);
    case ACT_PORTAL_REFUSED: ShowPortalFailure(nParameter); return false;
    // FoundGuild closes the talk itself when it refuses. Otherwise the talk has to stay, since its
    // Update, Update_ForMouse and Render drive the naming dialog.
    case ACT_GUILD_FOUNDING: FoundGuild(); return true;
    case ACT_CAPSULE: return UseCapsuleMachine();
    case ACT_CARD_GAME: {
        int32_t nNpcID = static_cast<int32_t>(GetTargetNpcID());
        FireGameEvent(GE_CARD_GAME_START, &nNpcID);
        return false;
    }
    case ACT_GOTCHA: UseGotchaMachine(nParameter); return false;
    case ACT_TEAM_MATCH: JoinTeamMatch(); return false;
    case ACT_EXTRA_EVOLUTION: FireWithNpc(GE_EVOLUTION_STORE_OPEN, m_pTarget); return false;
    case ACT_CARD_VOTE: VoteCards(nParameter); return false;
    case ACT_PRODUCTION: FireWithNpc(CItemProductionContents::EVENT_OPEN, m_pTarget); return false;
    case ACT_DATA_TRADE: PushFlow(FLOW_DATA_TRADE_CENTER); return false;
    case ACT_BATTLE: FireWithNpc(GE_BATTLE_REGISTER_START, m_pTarget); return false;
    case ACT_INFINITE_WAR_START: FireWithNpc(GE_INFINITE_WAR_TALK_START, m_pTarget); return false;
    case ACT_INFINITE_WAR_GIVEUP: FireWithNpc(GE_INFINITE_WAR_TALK_GIVEUP, m_pTarget); return false;
    case ACT_INFINITE_WAR_BOARD: FireWithNpc(GE_INFINITE_WAR_TALK_NOTICEBOARD, m_pTarget); return false;
    default: return false;
    }
}

// An ordinary quest is handed to the review window. One that is accepted on completion is settled
// here: it is refused when too many quests are active, completed at once when its conditions are
// met, or answered with its helper text. Only the last case keeps the talk open.
bool cTalk::AcceptQuest(uint32_t nQuestID)
{
    const CsQuestMng::sINFO* pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nQuestID) : nullptr;
    if (pQuest == nullptr || g_pDataMng == nullptr)
        return false;
    if (!nQuestField::AcceptsOnCompletion(*pQuest)) {
        if (auto* pRev = dynamic_cast<cQuestRev*>(cGameInterface::OpenWindowSafe(WT_QUEST_REV))) {
            pRev->SetQuest(m_pTarget, nQuestID);
            TalkWindows::ShowSpeaker(nQuestField::AcceptSpeaker(*pQuest));
        }
        return false;
    }
    cData_Quest& kQuests = g_pDataMng->GetQuest();
    // With 19 active quests this passes, with 20 it refuses. The test comes before the conditions,
    // so a full list also stops a quest that could be completed straight away.
    if (kQuests.GetInfo().CountActive() >= kMaxActiveQuests) {
        PrintMessageByCode(kMsgTooManyQuests);
        return false;
    }
    if (kQuests.ConditionsMetNow(*pQuest)) {
        CompleteQuest(nQuestID);
        return false;
    }
    // This rebuilds the list and deletes the row that was clicked. The notify flag is false, so
    // the talk achievement is not checked a second time. A null helper text would make SetTarget
    // build the normal rows again.
    SetTarget(m_pTarget, false, nQuestField::HelperText(*pQuest));
    return true;
}

void cTalk::CompleteQuest(uint32_t nQuestID)
{
    const CsQuestMng::sINFO* pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nQuestID) : nullptr;
    if (pQuest == nullptr)
        return;
    // The completion window is opened while the talk still exists, so CloseInternal can see it and
    // leave the bags locked.
    if (auto* pComp = dynamic_cast<cQuestComp*>(cGameInterface::OpenWindowSafe(WT_QUEST_COMP))) {
        pComp->SetQuest(m_pTarget, nQuestID);
        TalkWindows::ShowSpeaker(nQuestField::CompletionSpeaker(*pQuest));
    }
}

// Works out the price of a portal entry and then either asks the player or moves at once. A ticket
// or money question returns true and leaves the move to the answer of the box; a move fired here
// returns false, which closes the talk.
bool cTalk::MovePortal(int nEntry, int nPortalID, int nPortalKind)
{
    const CNpc* pNpc = AsNpc(m_pTarget);
    const auto* pPortals = pNpc != nullptr && pNpc->GetNpcRecord() != nullptr
                               ? dynamic_cast<const sNPC_TYPE_PORTAL*>(pNpc->GetNpcRecord()->GetTypeRecord())
                               : nullptr;
    // Two tables are joined here: the NPC's entry holds the price, while the map's portal, found
    // by the current map and nPortalID, holds the destination. Either may be null, which leaves
    // the price or the destination at zero.
    const sNPC_TYPE_PORTAL::sPORTAL* pEntry = pPortals != nullptr ? pPortals->GetPortal(nEntry) : nullptr;
    const CsMapPortalMng::sPORTAL_ENTRY* pPortal =
        g_pMapPortalMng != nullptr ? g_pMapPortalMng->FindPortal(static_cast<int32_t>(net::g_nMapID), nPortalID) : nullptr;
    int64_t nMoney = 0;
    uint32_t nItemID = 0;
    int32_t nCount = 0;
    if (pEntry != nullptr) {
        // Amounts of kind 4 add up, whereas an item of kind 1 replaces the one before it.
        // Requirements of 100 and 50 of kind 4 and one item of kind 1 with count 2 give nMoney 150
        // and nCount 2.
        for (const sNPC_TYPE_PORTAL::sREQUIREMENT& kNeed : pEntry->aRequirement) {
            if (kNeed.nKind == 4)
                nMoney += kNeed.nValue;
            if (kNeed.nKind == 1) {
                nItemID = static_cast<uint32_t>(kNeed.nValue);
                nCount = kNeed.nCount;
            }
        }
    }
    const int32_t nDestination = pPortal != nullptr ? pPortal->kInfo.nTriggerKey : 0;
    if (nItemID != 0) {
        // Without a known destination nothing may be taken from the bag, so the function stops
        // before the items are touched.
        if (nDestination == 0)
            return true;
        cData_Inven* pInven = TalkWindows::Inventory();
        if (nPortalKind == kTicketPortalKind && nCount > 0) {
            const int32_t nSlot = pInven != nullptr ? pInven->FindItem(nItemID) : cData_Inven::kNotFound;
            const std::wstring kItem = GetItemNameText(nItemID);
            PrintMessageByCode(kMsgPortalTicket, const_cast<wchar_t*>(TalkWindows::MapName(nDestination)), const_cast<wchar_t*>(kItem.c_str()));
            // The answer to the box needs the slot and the portal, so both travel with it. They
            // can be attached only after PrintMessageByCode, because KeepValuesInLastBox works on
            // the newest box.
            const int32_t aKeep[2] = { nSlot, nPortalID };
            GetMessageBoxes().KeepValuesInLastBox(aKeep, 2);
            return true;
        }
        // The server takes the same items when the move is made.
        for (int32_t i = 0; pInven != nullptr && i < nCount; ++i) {
            // The slot is looked up again for each piece, since removing one may have emptied the
            // slot found before. The loop ends early when no piece is left.
            const int32_t nSlot = pInven->FindItem(nItemID);
            if (nSlot == cData_Inven::kNotFound)
                break;
            pInven->RemoveItemAt(nSlot, nItemID, 1, true);
        }
    }
    if (nMoney != 0) {
        sMONEY kAmount;
        kAmount.Set(static_cast<uint64_t>(nMoney));
        PrintMessageByCode(kMsgPortalMoney, const_cast<wchar_t*>(TalkWindows::MapName(nDestination)), &kAmount);
        // Only the portal is kept here, as no item slot belongs to the money question.
        const int32_t aKeep[1] = { nPortalID };
        GetMessageBoxes().KeepValuesInLastBox(aKeep, 1);
        return true;
    }
    int32_t nMove = nPortalID;
    FireGameEvent(GE_PORTAL_MOVE, &nMove);
    return false;
}

void cTalk::ShowPortalFailure(int nEntry) const
{
    if (nEntry < 0 || nEntry >= kPortalRecords)
        return;
    // The message calls take pointers to writable values and this method is const, so they get a
    // copy and the stored record stays as it was.
    sPORTAL_FAILURE kFailure = m_aPortalFailure[nEntry];
    switch (kFailure.nCode) {
    case 0: return;
    // The arguments have to fit the text of each code: a missing item needs its name and count,
    // missing money needs an sMONEY, and the other codes take the plain number.
    case kMsgNoItem: PrintMessageByCode(kFailure.nCode, kFailure.szName, &kFailure.nValue); return;
    case kMsgMoney: {
        sMONEY kAmount;
        kAmount.Set(static_cast<uint64_t>(kFailure.nValue));
        PrintMessageByCode(kFailure.nCode, &kAmount);
        return;
    }
    default: PrintMessageByCode(kFailure.nCode, &kFailure.nValue); return;
    }
}

void cTalk::FoundGuild()
{
    net::sGUILD_INFO kGuild;
    // The event is used as a query: the handler has to fill kGuild before the call returns. If
    // nobody answers, the name stays empty and the player counts as having no guild.
    FireGameEvent(cCommunityContent::EVENT_INFO_QUERY, &kGuild);
    if (!kGuild.strGuildName.empty()) {
        Close(false);
        PrintMessageByCode(kMsgInGuild);
        return;
    }
    const CsBaseMng::sGUILD* pSetting = g_pBaseMng != nullptr ? g_pBaseMng->FindSetting(kGuildSetting) : nullptr;
    int32_t nNeeded = pSetting != nullptr ? pSetting->nCol5 : 0;  // the founding items
    const cData_Inven* pInven = TalkWindows::Inventory();
    const uint32_t nHeld = pInven != nullptr ? pInven->GetCountByType(kGuildItemType, 0) : 0;
    // The clamp matters because the comparison is unsigned. A setting of -1 becomes 0 and passes,
    // while a direct cast would turn it into 4294967295 and refuse everyone.
    if (nHeld < static_cast<uint32_t>(std::max(nNeeded, 0))) {
        Close(false);
        const std::wstring kItem = GetItemNameText(kGuildFoundingItem);
        PrintMessageByCode(kMsgGuildItems, const_cast<wchar_t*>(kItem.c_str()), &nNeeded);
        return;
    }
    // An earlier naming dialog is removed before the new one is made. The purpose passed here has
    // to be the one that Update, Update_ForMouse and Render ask for, or the dialog would not be
    // driven.
    cCreateName::DeleteInstance();
    cCreateName::NewInstance(TalkWindows::kGuildNamingPurpose, 0, -1, -1);
}

// Takes nothing from the bag; it only checks that a coin and a free slot exist and then asks. True
// is returned just for that question, while each refusal closes the talk.
bool cTalk::UseCapsuleMachine()
{
    cData_Inven* pInven = TalkWindows::Inventory();
    if (pInven == nullptr || g_pDataMng->IsBusy())
        return false;
    const int32_t nSlot = pInven->FindItemByType(kCapsuleCoinType, 0);
    if (nSlot == cData_Inven::kNotFound) {
        int32_t nOne = 1;
        const std::wstring kCoin = GetItemNameText(kCapsuleCoinItem);
        PrintMessageByCode(kMsgNoItem, const_cast<wchar_t*>(kCoin.c_str()), &nOne);
        return false;
    }
    // Room for the prize is checked before the question, so the player is not asked to spend a
    // coin with a full bag.
    if (!pInven->HasEmptySlot()) {
        PrintMessageByCode(kMsgInventoryFull);
        return false;
    }
    const cItemData* pCoin = pInven->GetSlot(nSlot);
    const std::wstring kCoin = GetItemNameText(pCoin != nullptr ? pCoin->GetId() : 0);
    PrintMessageByCode(kMsgCapsuleConfirm, const_cast<wchar_t*>(kCoin.c_str()));
    // The coin's slot and the NPC are attached to the box just raised, so both calls have to
    // follow the message with no other box in between.
    GetMessageBoxes().KeepValuesInLastBox(&nSlot, 1);
    KeepTargetInNewestBox(m_pTarget);
    return true;
}

void cTalk::UseGotchaMachine(int nParameter)
{
    if (nParameter != kGotchaParameter)
        return;
    const auto nNpcID = static_cast<int32_t>(GetTargetNpcID());
    const CNpc* pNpc = AsNpc(m_pTarget);
    wchar_t* szName = pNpc != nullptr && pNpc->GetNpcRecord() != nullptr ? const_cast<wchar_t*>(pNpc->GetNpcRecord()->szName)
                                                                          : const_cast<wchar_t*>(L"");
    const CsGotchaMng::sMACHINE* pMachine = GotchaMachineAccess::FirstMachine(nNpcID);
    // Check gives 0 when the machine may be used and otherwise the code of the message to print.
    // An NPC without a machine is handled as a closed one, so both cases share the refusal below.
    const int nRefusal = pMachine != nullptr ? GotchaMachineAccess::Check(*pMachine, cData_Quest::TamerLevel())
                                             : GotchaMachineAccess::kClosed;
    if (nRefusal != 0) {
        PrintMessageByCode(nRefusal, szName);
        return;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendNpcTalk_3956(static_cast<uint32_t>(nNpcID));
    // The NPC is remembered in the event state because this function ends with a waiting message,
    // before any reply has come.
    if (g_pGameIF != nullptr)
        g_pGameIF->GetEventState().nGotchaNpcID = static_cast<uint32_t>(nNpcID);
    PrintMessageByCode(kMsgWaiting);
}

void cTalk::JoinTeamMatch()
{
    if (g_pGameIF == nullptr)
        return;
    sEVENT_WINDOW_STATE::sVANTOR_MATCH& kMatch = g_pGameIF->GetEventState().kVantorMatch;
    // Stored before the team is tested, so the event state names this NPC even when the player is
    // refused.
    kMatch.nNpcID = GetTargetNpcID();
    if (kMatch.nTeam == 0) {
        PrintMessageByCode(kMsgNoTeam);
        return;
    }
    OpenAllBags();
    // With nValidUntil at 1000 the data still counts as fresh at server time 1000 and as stale at
    // 1001. Stale also implies that g_pGame exists, which is why the send below needs no test of
    // its own. Without a connection the window opens on the data at hand.
    const bool bStale = net::g_pGame != nullptr && static_cast<uint32_t>(GetServerTime()) > kMatch.nValidUntil;
    if (!bStale) {
        g_pGameIF->OpenWindow(WT_VANTOR_MATCHING, 0, 1, true);
        return;
    }
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    // The matching window is not opened on this path: the player only sees the waiting message
    // while new data is requested.
    net::g_pGame->SendNpcEvent_3124(pTamer != nullptr ? static_cast<uint32_t>(pTamer->GetID()) : 0, kMatch.nNpcID);
    PrintMessageByCode(kMsgWaiting);
}

// Parameter 1 only prints the information and 2 opens the vote; other values do nothing.
void cTalk::VoteCards(int nParameter)
{
    if (nParameter == 1) {
        PrintMessageByCode(kMsgCardVoteInfo);
        return;
    }
    if (nParameter != 2 || g_pGameIF == nullptr)
        return;
    g_pGameIF->OpenWindow(WT_EVENT_TAVRIK, 0, 0, true);
    // The window is already open on the stored data by now; new data is requested only once the
    // server time has passed the renew time.
    if (net::g_pGame != nullptr && static_cast<uint32_t>(GetServerTime()) > g_pGameIF->GetEventState().kCardVote.nRenewTime)
        net::g_pGame->SendCardVote_3126();
}
