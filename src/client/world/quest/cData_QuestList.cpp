/*
 * Sorts quests into one list per NPC and four shared lists: running, available, preconditions not
 * met, and level too high. The NPC lists sit in a table sized by Init, which has to run before an
 * NPC can get a list; each is created on first request. Used entries are chained in rising index
 * order, so walks skip the empty ones. cData_Quest fills the lists from its progress, then has the
 * marks refreshed and asks whether the quest button should show. Process records are borrowed from
 * cData_Quest, so both sides have to be cleared together.
 */
#include "client/world/quest/cData_QuestList.h"

#include "client/network/port/IGameWindows.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsQuestMng_records.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/IWorldHost.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

#include "base/CsLogFile.h"

#include <vector>

namespace {

constexpr int32_t kFastPlayMode = 2;   // no quest button and no partner talk

} // namespace

void ShowQuestButton()
{
    if (g_nPlayMode == kFastPlayMode)
        return;
    GetWorldHost().ShowQuestButton();
}

void cData_QuestList::cList::Add(const CsQuestMng::sINFO& kQuest, cQuestProcess* pProcess)
{
    // Adding a quest again replaces its entry, with the mark back at MARK_NONE and the new process
    // pointer.
    m_mapEntry[kQuest.nQuestID] = cNpcQuestList::sENTRY{ cNpcQuestList::MARK_NONE, &kQuest, pProcess };
    // Lists without the notify flag change silently; with it, each added quest brings up the
    // button, and a tutorial quest raises an event too.
    if (!m_bNotify)
        return;
    ShowQuestButton();
    if (nQuestField::Type(kQuest) == nQuestField::kTutorialType) {
        int32_t nQuestID = static_cast<int32_t>(kQuest.nQuestID);
        FireGameEvent(GE_QUEST_AVAILABLE, &nQuestID);
    }
}

void cData_QuestList::Init()
{
    // Has to come before the table is emptied: Clear walks the chain through the table and unbinds
    // the NPCs from lists about to be destroyed.
    Clear();
    m_kTable.clear();
    m_kTable.resize(kNpcCapacity);
    for (int32_t i = 0; i < kNpcCapacity; ++i)
        m_kTable[static_cast<size_t>(i)].nIndex = i;
}

void cData_QuestList::Clear()
{
    for (int32_t nIndex = m_nHead; nIndex >= 0;) {
        sNPC_ENTRY& kEntry = m_kTable[static_cast<size_t>(nIndex)];
        // Read before the links are reset below, otherwise the walk would stop after the first
        // entry.
        const int32_t nNext = kEntry.nNext;
        // The NPC was given the address of the mark word inside this list, so it is unbound before
        // the list is freed.
        BindNpc(nIndex, nullptr);
        kEntry.pList.reset();
        kEntry.nPrev = kEntry.nNext = -1;
        kEntry.bUsed = false;
        nIndex = nNext;
    }
    m_nHead = -1;
    m_nCount = 0;
    m_kProcessing.Clear();
    m_kAvailable.Clear();
    m_kNotYet.Clear();
    m_kTooHigh.Clear();
}

// Inserts an entry into the chain at its sorted place. With 3 and 9 in use, linking 5 searches
// down from 4, finds 3, takes over its next (9) and becomes the previous of 9. With no used entry
// below, it becomes the head. The entry must not be in use yet, or it would be chained and counted
// twice.
void cData_QuestList::Link(int32_t nIndex)
{
    sNPC_ENTRY& kEntry = m_kTable[static_cast<size_t>(nIndex)];
    int32_t nBefore = nIndex - 1;
    while (nBefore >= 0 && !m_kTable[static_cast<size_t>(nBefore)].bUsed)
        --nBefore;
    kEntry.nPrev = nBefore;
    if (nBefore < 0) {
        kEntry.nNext = m_nHead;
        m_nHead = nIndex;
    } else {
        kEntry.nNext = m_kTable[static_cast<size_t>(nBefore)].nNext;
        m_kTable[static_cast<size_t>(nBefore)].nNext = nIndex;
    }
    if (kEntry.nNext >= 0)
        m_kTable[static_cast<size_t>(kEntry.nNext)].nPrev = nIndex;
    kEntry.bUsed = true;
    ++m_nCount;
}

// Gives the NPC the address of the list's mark word, or null to unbind. An NPC that does not exist
// at the moment is skipped.
void cData_QuestList::BindNpc(int32_t nIndex, const cNpcQuestList* pList)
{
    CNpc* pNpc = g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetNpc(static_cast<uint32_t>(nIndex)) : nullptr;
    if (pNpc != nullptr)
        pNpc->SetQuestMarkRecord(pList != nullptr ? reinterpret_cast<const uint32_t*>(pList->GetMarkWord()) : nullptr);
}

// Creates the list on the first request. The table keeps ownership, and the pointer holds until
// the next Clear.
cNpcQuestList* cData_QuestList::GetNpcList(uint32_t nNpcID)
{
    const int32_t nIndex = IndexOf(nNpcID);
    if (nIndex >= GetCapacity()) {
        // The table holds every NPC index a map can place; an id beyond it gets no list.
        WriteTextLog(g_pCriticalLog, L"Quest list: NPC %u lies outside the NPC table", nNpcID);
        return nullptr;
    }
    sNPC_ENTRY& kEntry = m_kTable[static_cast<size_t>(nIndex)];
    if (!kEntry.bUsed) {
        kEntry.pList = std::make_unique<cNpcQuestList>();
        Link(nIndex);
        BindNpc(nIndex, kEntry.pList.get());
    }
    return kEntry.pList.get();
}

// The lookup that creates nothing: an NPC without a list gives null, and the chain stays as it is.
cNpcQuestList* cData_QuestList::FindNpcList(uint32_t nNpcID) const
{
    const int32_t nIndex = IndexOf(nNpcID);
    if (nIndex >= GetCapacity() || !m_kTable[static_cast<size_t>(nIndex)].bUsed)
        return nullptr;
    return m_kTable[static_cast<size_t>(nIndex)].pList.get();
}

cNpcQuestList* cData_QuestList::KnownNpcList(uint32_t nNpcID)
{
    // Keeps quest data that names an NPC unknown to the manager from creating a list for it.
    if (g_pNpcObjMng == nullptr || !g_pNpcObjMng->IsUsedIndex(nNpcID))
        return nullptr;
    return GetNpcList(nNpcID);
}

void cData_QuestList::AddAvailable(const cData_Quest& kProgress, const CsQuestMng::sINFO& kQuest)
{
    switch (nQuestField::GiverKind(kQuest)) {
    case nQuestField::kGiverNpc:
        if (cNpcQuestList* pList = KnownNpcList(static_cast<uint32_t>(nQuestField::GiverNpc(kQuest))))
            pList->AddAvailable(kProgress, kQuest);
        break;
    case nQuestField::kGiverNone:
        // Level is tested before preconditions, so a quest too high is parked without checking
        // them. A level exactly at the limit is too high; RefreshMarks uses the opposite test, so
        // the two agree on the border.
        if (nQuestField::Level(kQuest) >= cData_Quest::TamerLevel() + kTooHighLevels)
            m_kTooHigh.Add(kQuest, nullptr);
        else if (kProgress.CheckPreconditions(kQuest))
            m_kAvailable.Add(kQuest, nullptr);
        else
            m_kNotYet.Add(kQuest, nullptr);
        break;
    default: break;
    }
}

void cData_QuestList::AddProcessing(const cData_Quest& /*kProgress*/, const CsQuestMng::sINFO& kQuest,
                                    cQuestProcess* pProcess)
{
    const int32_t nTurnIn = nQuestField::TurnInKind(kQuest);
    const uint32_t nGiver = static_cast<uint32_t>(nQuestField::GiverNpc(kQuest));
    const uint32_t nSecond = static_cast<uint32_t>(nQuestField::SecondNpc(kQuest));
    const bool bByNpc = nQuestField::GiverKind(kQuest) == nQuestField::kGiverNpc;
    // A running quest is listed where it is handed in: at its giver, at the second NPC, or in the
    // shared list. The second NPC counts even for a quest no NPC gave. A quest without a giver
    // whose turn-in kind is the giver ends in the shared list.
    if (bByNpc && nTurnIn == nQuestField::kTurnInGiver) {
        if (cNpcQuestList* pList = KnownNpcList(nGiver))
            pList->AddProcessing(kQuest, pProcess);
    } else if (nTurnIn == nQuestField::kTurnInSecond) {
        if (cNpcQuestList* pList = KnownNpcList(nSecond))
            pList->AddProcessing(kQuest, pProcess);
    } else if (nTurnIn == nQuestField::kTurnInAnywhere || nQuestField::GiverKind(kQuest) == nQuestField::kGiverNone) {
        m_kProcessing.Add(kQuest, pProcess);
    }
    if (pProcess == nullptr)
        return;
    for (const CsQuestMng::sCONDITION& kCondition : pProcess->listCondition) {
        // An unfinished condition of this kind makes its target NPC offer quest talk: progress 0
        // of 1 sets the flag, 1 of 1 does not.
        if (nQuestField::Kind(kCondition) != 4 || kCondition.nProgress >= nQuestField::Needed(kCondition))
            continue;
        const uint32_t nNpcID = static_cast<uint32_t>(nQuestField::Target(kCondition));
        if (g_pNpcObjMng != nullptr && g_pNpcObjMng->IsUsedIndex(nNpcID))
            g_pNpcObjMng->GetNpc(nNpcID)->SetQuestTalk(true);
    }
}

void cData_QuestList::RefreshMarks(const cData_Quest& kProgress)
{
    for (int32_t nIndex = m_nHead; nIndex >= 0; nIndex = GetNextIndex(nIndex)) {
        cNpcQuestList& kList = *m_kTable[static_cast<size_t>(nIndex)].pList;
        if (kList.RefreshMarks(kProgress))
            kList.RecomputeMark();
    }
    // Collected first and moved afterwards, because removing entries while looping over the same
    // map would break the loop.
    std::vector<const CsQuestMng::sINFO*> kReached;
    for (const auto& [nQuestID, kEntry] : m_kTooHigh.GetEntries())
        if (nQuestField::Level(*kEntry.pQuest) < cData_Quest::TamerLevel() + kTooHighLevels)
            kReached.push_back(kEntry.pQuest);
    for (const CsQuestMng::sINFO* pQuest : kReached) {
        m_kTooHigh.Remove(pQuest->nQuestID);
        // Goes to the not-yet list without a check of its preconditions; RecheckPreconditions
        // tests that list right after this call and moves the quest on if they hold.
        m_kNotYet.Add(*pQuest, nullptr);
    }
}

void cData_QuestList::RecheckPreconditions(const cData_Quest& kProgress)
{
    RefreshMarks(kProgress);
    // Both directions are gathered before anything moves, so a quest just moved is not tested a
    // second time in its new list.
    std::vector<const CsQuestMng::sINFO*> kNowHold;
    std::vector<const CsQuestMng::sINFO*> kNoLongerHold;
    for (const auto& [nQuestID, kEntry] : m_kNotYet.GetEntries())
        if (kProgress.CheckPreconditions(*kEntry.pQuest))
            kNowHold.push_back(kEntry.pQuest);
    for (const auto& [nQuestID, kEntry] : m_kAvailable.GetEntries())
        if (!kProgress.CheckPreconditions(*kEntry.pQuest))
            kNoLongerHold.push_back(kEntry.pQuest);
    for (const CsQuestMng::sINFO* pQuest : kNowHold) {
        m_kNotYet.Remove(pQuest->nQuestID);
        m_kAvailable.Add(*pQuest, nullptr);
    }
    for (const CsQuestMng::sINFO* pQuest : kNoLongerHold) {
        m_kAvailable.Remove(pQuest->nQuestID);
        m_kNotYet.Add(*pQuest, nullptr);
    }
}

// Stops at the first NPC with an available mark. As the chain is sorted, that is the one with the
// lowest index, and kFirstNpcID turns the index back into an NPC id. Without such an NPC nothing
// is shown.
void cData_QuestList::PointToNextNpc(bool bAtLogin) const
{
    for (int32_t nIndex = m_nHead; nIndex >= 0; nIndex = GetNextIndex(nIndex)) {
        if (m_kTable[static_cast<size_t>(nIndex)].pList->HasMark(cNpcQuestList::kAvailableMask)) {
            const auto kNpc = net::sPELKO_TALK_CONTEXT::Npc(nIndex + static_cast<int32_t>(kFirstNpcID));
            net::GetGameWindows().ShowPelkoTalk(bAtLogin ? kTalkPointAtLogin : kTalkPointLater, &kNpc);
            return;
        }
    }
}

// Looks at the shared lists alone; quests held in an NPC's list do not count here.
bool cData_QuestList::HasAvailableOrDone() const
{
    if (!m_kAvailable.IsEmpty())
        return true;
    for (const auto& [nQuestID, kEntry] : m_kProcessing.GetEntries())
        if (kEntry.pProcess != nullptr && kEntry.pProcess->bAllDone != 0)
            return true;
    return false;
}

// True asks the caller to show the button, as Rebuild does with ShowQuestButton. False has already
// closed the window, which in fast play mode happens whatever the lists hold.
bool cData_QuestList::UpdateQuestButton() const
{
    if (g_nPlayMode != kFastPlayMode && HasAvailableOrDone())
        return true;
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(WT_VOKAR_QUEST);
    return false;
}
