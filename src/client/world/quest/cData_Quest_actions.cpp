// cData_Quest: taking, giving up and handing in a quest.
#include "client/world/quest/cData_Quest.h"

#include "base/CsLogFile.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/IGameWindows.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsQuestMng_records.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/QuestWindows.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/playerdata/cData_Inven.h"
#include "client/world/quest/cData_QuestList.h"
#include "client/world/quest/cQuestProcess.h"

#include "client/object/CEventDataMng.h"
#include "client/object/CEventSceneMng.h"
#include "client/object/CsC_World.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kMsgQuestTaken = 14003;
constexpr int kMsgQuestDropped = 30002;
constexpr int kMsgQuestCompleted = 14001;
constexpr int kMsgPreconditionsLost = 30515;
constexpr int kMsgInventoryFull = 11015;
constexpr int32_t kEventItemTaken = 52; // payload: the item id
constexpr int32_t kTalkMentorDone = 40000;
constexpr int32_t kAchieveQuestDone = 500;
constexpr int32_t kAchieveQuestID = 501;
constexpr wchar_t kEmotionDespair[] = L"좌절";

enum eREWARD : int32_t { REWARD_MONEY = 0, REWARD_EXPERIENCE = 1, REWARD_ITEM = 2 };

// Completing one of these types clears its completed bit again, so CompleteQuest can put the quest
// straight back on offer.
bool IsRepeatable(int32_t nType) { return nType == 3 || nType == 4 || nType == 6 || nType == 8; }

// Quests of any other type return without an event. The payload is the quest id as an int32_t.
void FireTutorial(const CsQuestMng::sINFO& kQuest, int32_t nEventID)
{
    if (nQuestField::Type(kQuest) != nQuestField::kTutorialType)
        return;
    int32_t nQuestID = static_cast<int32_t>(kQuest.nQuestID);
    FireGameEvent(nEventID, &nQuestID);
}

} // namespace

// Takes a slot, then the supply items, and only then touches the lists, so a false return leaves
// the quest on offer where it was. pNpcList is the list the quest is offered in; null means it
// comes from the available list without an NPC.
bool cData_Quest::AcceptQuest(const CsQuestMng::sINFO& kQuest, cNpcQuestList* pNpcList)
{
    const auto nQuestID = static_cast<int32_t>(kQuest.nQuestID);
    // The server keeps the same twenty slots and never starts a quest without one: Begin refuses
    // (with its own message) before any supply item is handed out.
    if (!m_kInfo.Begin(nQuestID))
        return false;
    if (!GiveSupplyItems(kQuest)) {
        // Begin has already claimed a slot, so it is given back here; otherwise the quest would
        // hold a slot without having a process.
        m_kInfo.RemoveProgress(nQuestID);
        return false;
    }
    // The offer goes before the running entry is added. NPC lists are keyed by quest id, so when
    // giver and turn-in NPC are the same, removing it afterwards would erase the running entry
    // instead.
    if (pNpcList != nullptr)
        pNpcList->RemoveQuest(kQuest.nQuestID);
    else
        m_kLists.GetAvailableList().Remove(kQuest.nQuestID);
    cQuestProcess* pProcess = NewProcess(kQuest);
    m_kLists.AddProcessing(*this, kQuest, pProcess);
    // RemoveQuest leaves the giver's mark as it was, and AddProcessing may have worked on another
    // NPC's list, so the giver needs its own recompute.
    if (pNpcList != nullptr)
        pNpcList->RecomputeMark();
    const int32_t nSlot = GetActiveIndex(nQuestID);
    SetTracking(nSlot, 1);
    GetWorldHost().NotifyQuestSlot(nSlot);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendAchieve_11002(static_cast<uint16_t>(nQuestID));
    PrintWithTitle(kMsgQuestTaken, kQuest);
    m_kLists.PointToNextNpc(false);
    FireTutorial(kQuest, GE_QUEST_ACCEPTED);
    return true;
}

// Undoes AcceptQuest: process, slot and supply items go, and the quest is offered again. Without a
// table record or a running process nothing happens, not even a message to the server.
void cData_Quest::DropQuest(uint32_t nQuestID)
{
    const CsQuestMng::sINFO* pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nQuestID) : nullptr;
    cQuestProcess* pProcess = FindProcess(nQuestID);
    if (pQuest == nullptr || pProcess == nullptr)
        return;
    const CsQuestMng::sINFO& kQuest = *pQuest;
    // The item conditions are read before the process goes back to the pool.
    std::vector<uint32_t> kAskedItems;
    for (const CsQuestMng::sCONDITION& kCondition : pProcess->listCondition)
        if (nQuestField::Kind(kCondition) == 1)
            kAskedItems.push_back(static_cast<uint32_t>(nQuestField::Target(kCondition)));
    ReleaseProcess(nQuestID);
    // The slot is looked up by quest id, so tracking is switched off before RemoveProgress frees
    // that slot.
    SetTracking(GetActiveIndex(static_cast<int32_t>(nQuestID)), 0);
    m_kInfo.RemoveProgress(static_cast<int32_t>(nQuestID));

    for (const CsQuestMng::sGIVE_ITEM& kSupply : kQuest.listGiveItem) {
        const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(static_cast<uint32_t>(kSupply.nItemID));
        // A countdown supply item also costs the player the full stock of each item the quest
        // asked for, and its countdown window closes. Other supplies are only taken back in the
        // count that was handed out.
        if (pInfo != nullptr && pInfo->nClass == kCountdownItemType && pInfo->nTimeKind == kCountdownTimeKind) {
            GetWorldHost().PlayTamerEmotion(kEmotionDespair);
            for (uint32_t nItemID : kAskedItems) {
                m_kInven.RemoveAllOfItem(nItemID, false);
                FireGameEvent(kEventItemTaken, &nItemID);
            }
            nQuestWindow::Close(WT_BG_SPRITE, nQuestWindow::kCountdownSub);
        }
        // The count is raised to at least 0 before the cast, because -1 as uint32_t would ask for
        // 4294967295 items.
        m_kInven.RemoveItem(static_cast<uint32_t>(kSupply.nItemID), static_cast<uint32_t>(std::max(kSupply.nCount, 0)), false);
    }

    // The entry still points at the process released above. It has to be erased before
    // RecomputeMark, which reads bAllDone through the process pointer of each entry left.
    if (cNpcQuestList* pList = m_kLists.FindNpcList(GetTurnInNpc(kQuest))) {
        pList->RemoveQuest(nQuestID);
        pList->RecomputeMark();
    }
    // Done whether or not an NPC list was found; removing an id that is not in the list has no
    // effect.
    m_kLists.GetProcessingList().Remove(nQuestID);
    m_kLists.AddAvailable(*this, kQuest);
    GetWorldHost().RefreshQuestWindows(false);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendAchieve_11003(static_cast<uint16_t>(nQuestID));
    const int32_t nEventID = nQuestField::EventID(kQuest);
    // The scene manager is only asked to drop the pending event when the event table knows the
    // quest's event id.
    if (g_pEventDataMng != nullptr && g_pEventSceneMng != nullptr &&
        g_pEventDataMng->FindEvent(static_cast<uint32_t>(nEventID)) != nullptr)
        g_pEventSceneMng->RemovePendingEvent(static_cast<uint32_t>(nEventID));
    PrintWithTitle(kMsgQuestDropped, kQuest);
    FireTutorial(kQuest, GE_QUEST_DROPPED);
    for (const int nWindow : { WT_TALK, WT_QUEST_REV, WT_QUEST_COMP })
        nQuestWindow::Close(nWindow);
}

// Frees the slot, tells the server and takes back supply items of type 0. Unlike DropQuest it
// leaves processes, lists, marks and windows alone.
void cData_Quest::DropStaleSlot(const CsQuestMng::sINFO& kQuest)
{
    // The slots and the progress come from the server: the mismatch is logged, never shown as a box.
    WriteTextLog(g_pCriticalLog, L"%hs(%hs): %s", "cQuestHelper::_ResetHelperString", "false",
                 L"퀘스트 목록 확인해 볼 것...");
    const auto nQuestID = static_cast<uint16_t>(kQuest.nQuestID);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendAchieve_11003(nQuestID);
    m_kInfo.RemoveProgress(nQuestID);
    for (const CsQuestMng::sGIVE_ITEM& kItem : kQuest.listGiveItem)
        if (kItem.nType == 0)
            m_kInven.RemoveItem(static_cast<uint32_t>(kItem.nItemID), static_cast<uint32_t>(std::max(kItem.nCount, 0)),
                                false);
}

// The id counts only while the description window is shown; with the window closed the call does
// nothing.
void cData_Quest::DropSelectedQuest(uint32_t nShownQuestID)
{
    if (nQuestWindow::IsShown(WT_QUEST_DESCRIPTION))
        DropQuest(nShownQuestID);
}

// Both refusals come before any change, so a false return leaves rewards, items and lists
// untouched. After that the order matters: the condition items are read from the process before it
// is released, and the slot is looked up before Complete. pNpcList is the list holding the running
// quest, or null for the running list without an NPC.
bool cData_Quest::CompleteQuest(const CsQuestMng::sINFO& kQuest, cNpcQuestList* pNpcList)
{
    const uint32_t nQuestID = kQuest.nQuestID;
    const int32_t nType = nQuestField::Type(kQuest);
    // Types 6 and 8 must still meet their preconditions at hand-in, not only when they were taken.
    if ((nType == 6 || nType == 8) && !CheckPreconditions(kQuest)) {
        PrintMessageByCode(kMsgPreconditionsLost);
        return false;
    }
    // Each item reward is counted as one empty slot, whatever its count: two item rewards with one
    // free slot are refused. The condition items are still in the inventory at this point, so
    // slots they would free do not help.
    const auto nItemRewards = std::count_if(kQuest.listReward.begin(), kQuest.listReward.end(),
                                            [](const CsQuestMng::sREWARD& kReward) { return kReward.nKind == REWARD_ITEM; });
    if (nItemRewards > m_kInven.CountEmptySlots()) {
        PrintMessageByCode(kMsgInventoryFull);
        return false;
    }

    uint64_t nMoney = 0;
    for (const CsQuestMng::sREWARD& kReward : kQuest.listReward) {
        if (kReward.nKind == REWARD_MONEY) {
            nMoney = static_cast<uint32_t>(kReward.nValue);
        } else if (kReward.nKind == REWARD_ITEM) {
            const auto nItemID = static_cast<uint32_t>(kReward.nValue);
            // An item reward with a count of 0 or less still gives one item.
            const auto nCount = static_cast<uint32_t>(std::max(kReward.nCount, 1));
            cItemData kShown = {};
            kShown.m_nType = cItemData::PackType(nItemID, nCount);
            m_kInven.PrintGainMessage(kShown, nCount);
            m_kInven.MakeItem(nItemID, nCount, 0);
        }
    }
    m_kInven.AddMoney(nMoney, true);

    if (cQuestProcess* pProcess = FindProcess(nQuestID)) {
        const bool bCountdown = IsCountdownQuest(kQuest);
        for (const CsQuestMng::sCONDITION& kCondition : pProcess->listCondition) {
            if (nQuestField::Kind(kCondition) != 1)
                continue;
            uint32_t nItemID = static_cast<uint32_t>(nQuestField::Target(kCondition));
            if (bCountdown) {
                nQuestWindow::Close(WT_BG_SPRITE, nQuestWindow::kCountdownSub);
                m_kInven.RemoveAllOfItem(nItemID, false);
                FireGameEvent(kEventItemTaken, &nItemID);
            }
            // Takes the counted progress, which UpdateProgress caps at the needed number: with 5
            // needed and 8 held, 5 go and 3 stay.
            m_kInven.RemoveItem(nItemID, static_cast<uint32_t>(std::max(kCondition.nProgress, 0)), false);
        }
    }

    const int32_t nSlot = GetActiveIndex(static_cast<int32_t>(nQuestID));
    ReleaseProcess(nQuestID);
    if (pNpcList != nullptr) {
        pNpcList->RemoveQuest(nQuestID);
        pNpcList->RecomputeMark();
    } else {
        m_kLists.GetProcessingList().Remove(nQuestID);
    }
    SetTracking(nSlot, 0);
    m_kInfo.Complete(static_cast<int32_t>(nQuestID));
    IWorldHost& kHooks = GetWorldHost();
    kHooks.RefreshQuestWindows(false);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendAchieve_11004(static_cast<uint16_t>(nQuestID));
    // This has to follow Complete, which would otherwise mark the quest completed again after the
    // bit was cleared.
    if (IsRepeatable(nType)) {
        m_kInfo.ClearCompletedBit(static_cast<int32_t>(nQuestID));
        m_kLists.AddAvailable(*this, kQuest);
    }

    if (CPelkoUser* pPartner = AsPelkoUser(GetCharacters().GetPlayerPartner()))
        pPartner->OnQuestCompleted(nQuestID);
    // Completing this quest can satisfy the preconditions of others, so the lists without an NPC
    // are sorted again.
    RecheckPreconditions();
    if (g_pDataMng != nullptr)
        g_pDataMng->RefreshAfterItemChange(false);
    // Rewards and handed-in items change what the player holds, so the conditions of the other
    // running quests are counted anew.
    CheckConditions(kAllKinds);
    CsC_GetWorld().OnQuestCompleted(nQuestID);
    m_kLists.RefreshMarks(*this);
    // Two achievement checks go out: one for completing a quest at all, with 0 as its second
    // value, and one carrying this quest's id.
    int32_t aDone[3] = { kAchieveQuestDone, 0, 0 };
    FireGameEvent(GE_ACHIEVE_CHECK, aDone);
    int32_t aQuest[3] = { kAchieveQuestID, static_cast<int32_t>(nQuestID), 0 };
    FireGameEvent(GE_ACHIEVE_CHECK, aQuest);
    PrintWithTitle(kMsgQuestCompleted, kQuest);
    // The mentor quest has its own closing talk, shown in place of the hint to the next NPC.
    if (nQuestID == kMentorQuest)
        net::GetGameWindows().ShowPelkoTalk(kTalkMentorDone, nullptr);
    else
        m_kLists.PointToNextNpc(false);
    FireTutorial(kQuest, GE_QUEST_COMPLETED);
    return true;
}
