// cData_Quest: queries, preconditions, supply items, the server's counters, the repeatable reset and
// the rebuild after login.
#include "client/world/quest/cData_Quest.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsQuestMng_records.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/QuestWindows.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/playerdata/cData_Equip.h"
#include "client/world/playerdata/cData_Inven.h"
#include "client/world/quest/cData_QuestList.h"
#include "client/world/playerdata/cMapRegion.h"
#include "client/world/quest/cQuestProcess.h"

#include "client/object/CsC_AvObject.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kMsgInventoryFull = 11015;
constexpr int kMsgSupplyGiven = 20019;
constexpr int32_t kDailyType = 2;
constexpr int32_t kUnlistedType = 5; // quests the lists never show
// The highest index accepted, not a count: SetCounter takes 0 to 4.
constexpr size_t kServerIndexLimit = 4;
constexpr uint32_t kSlotOpenedBit = 1u << 0;

// A missing character, or one without base stats yet, counts as level 0, so a precondition asking
// for level 1 or more fails instead of reading through null.
int32_t LevelOf(CsC_AvObject* pObject)
{
    return pObject != nullptr && pObject->GetBaseStat() != nullptr ? pObject->GetBaseStat()->m_nLevel : 0;
}

} // namespace

// The process records are borrowed from the pool, so they are given back here and not deleted.
cData_Quest::~cData_Quest() { ClearProcessing(); }

int32_t cData_Quest::TamerLevel() { return LevelOf(GetCharacters().GetPlayerTamer()); }
int32_t cData_Quest::PartnerLevel() { return LevelOf(GetCharacters().GetPlayerPartner()); }

uint32_t cData_Quest::PartnerType()
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    return pPartner != nullptr ? kSeam.GetTableID(pPartner) : 0;
}

// The three answers matter to CheckPreconditions: without a partner the -1 equals neither 1 nor 0,
// so both the "opened" and the "not opened" precondition fail.
int32_t cData_Quest::EvolutionSlotState(int32_t nSlot)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    if (pPartner == nullptr)
        return -1;
    const uint32_t* pFlags = kSeam.GetEvolutionSlotFlags(pPartner, nSlot);
    return pFlags != nullptr && (*pFlags & kSlotOpenedBit) != 0 ? 1 : 0;
}

uint32_t cData_Quest::CountItem(uint32_t nItemID) const
{
    // A negative equipment count is raised to 0 before the cast; as an unsigned number, -1 would
    // otherwise take one off the inventory count.
    return m_kInven.GetCountAll(nItemID) + static_cast<uint32_t>(std::max(m_kEquip.GetCount(nItemID), 0));
}

// The pointer leads into the progress data itself, so writing through it changes the stored slot.
// The state is tested first, and a quest not in progress gets null without a slot search.
nQuest::sACTIVE* cData_Quest::FindActiveSlot(int32_t nQuestID)
{
    if (m_kInfo.Check(nQuestID) != nQuest::STATE_PROGRESS)
        return nullptr;
    nQuest::sACTIVE* pSlots = m_kInfo.GetActiveSlots();
    for (int32_t i = 0; i < nQuest::kActiveSlots; ++i)
        if (pSlots[i].nQuestID == nQuestID)
            return &pSlots[i];
    return nullptr;
}

// Slot 0 is also a real answer, so the result alone does not show that the quest runs. Where that
// matters, use FindActiveSlot, which gives null.
int32_t cData_Quest::GetActiveIndex(int32_t nQuestID) const
{
    if (m_kInfo.Check(nQuestID) != nQuest::STATE_PROGRESS)
        return 0;
    const nQuest::sACTIVE* pSlots = m_kInfo.GetActiveSlots();
    for (int32_t i = 0; i < nQuest::kActiveSlots; ++i)
        if (pSlots[i].nQuestID == nQuestID)
            return i;
    return 0;
}

cQuestProcess* cData_Quest::FindProcess(uint32_t nQuestID) const
{
    const auto it = m_mapProcess.find(nQuestID);
    return it != m_mapProcess.end() ? it->second : nullptr;
}

bool cData_Quest::IsProcessDone(uint32_t nQuestID) const
{
    const cQuestProcess* pProcess = FindProcess(nQuestID);
    return pProcess != nullptr && pProcess->AreConditionsDone();
}

// Colours the quest by its level minus the tamer's, taking the first band whose lower bound the
// difference reaches. A level 14 quest for a level 10 tamer differs by 4, misses the band from 5
// and takes the one from 3 (255, 169, 0).
NiColor cData_Quest::GetLevelColour(const CsQuestMng::sINFO& kQuest)
{
    struct sBAND
    {
        int32_t nFrom; // the smallest level difference of the band
        uint8_t r, g, b;
    };
    // Must stay sorted from the highest bound down, since the search stops at the first match; a
    // low bound placed early would swallow the bands above it.
    static constexpr sBAND kBands[] = {
        { 5, 255, 0, 0 },     { 3, 255, 169, 0 },   { -5, 242, 224, 24 },  { -10, 90, 191, 90 },
        { -13, 96, 148, 170 }, { -15, 115, 138, 148 },
    };
    const int32_t nDiff = nQuestField::Level(kQuest) - TamerLevel();
    // The grey used when no band matches, that is for differences below -15.
    sBAND kBand{ 0, 123, 123, 123 };
    for (const sBAND& kCandidate : kBands) {
        if (nDiff >= kCandidate.nFrom) {
            kBand = kCandidate;
            break;
        }
    }
    return NiColor(kBand.r / 255.0f, kBand.g / 255.0f, kBand.b / 255.0f);
}

const wchar_t* cData_Quest::IsLevelShown(const CsQuestMng::sINFO& kQuest, const wchar_t* szValue)
{
    // The limit itself is still shown: a difference of -98 returns the value and -99 returns null.
    return nQuestField::Level(kQuest) - TamerLevel() < kLevelHidden ? nullptr : szValue;
}

bool cData_Quest::ConditionsMetNow(const CsQuestMng::sINFO& kQuest)
{
    if (g_pQuestProcessPool == nullptr)
        return false;
    // The conditions are copied into a borrowed record, so counting leaves the quest table
    // unchanged. The record is not entered in m_mapProcess and must go back to the pool before
    // returning. Without a pool the answer is false.
    cQuestProcess* pProcess = g_pQuestProcessPool->Take();
    pProcess->pQuest = &kQuest;
    CsQuestMng::CopyConditions(pProcess->listCondition, kQuest.listCondition);
    UpdateProgress(*pProcess, kAllKinds);
    const bool bMet = pProcess->AreConditionsDone();
    g_pQuestProcessPool->Give(pProcess);
    return bMet;
}

// Every precondition has to hold, and the first that fails ends the check. An empty list passes,
// and so does a type not handled in the switch, because bHolds starts as true.
bool cData_Quest::CheckPreconditions(const CsQuestMng::sINFO& kQuest) const
{
    for (const CsQuestMng::sPRECONDITION& kPre : kQuest.listPrecondition) {
        bool bHolds = true;
        switch (kPre.nType) {
        case 0: bHolds = IsCompleted(kPre.nA); break;
        case 1: bHolds = TamerLevel() >= kPre.nA; break;
        // A negative needed count becomes 0, which any held count meets; cast directly it would
        // turn into a huge number that no count reaches.
        case 2: bHolds = CountItem(static_cast<uint32_t>(kPre.nA)) >= static_cast<uint32_t>(std::max(kPre.nB, 0)); break;
        case 3: bHolds = PartnerLevel() >= kPre.nA; break;
        case 4: bHolds = PartnerType() == static_cast<uint32_t>(kPre.nA); break;
        // One number carries map and region: 12034 is split into map 12 (12034 / 1000) and region
        // 34 (12034 % 1000). Negative values are refused before the split.
        case 5:
            bHolds = g_pDataMng != nullptr && kPre.nA >= 0 &&
                     g_pDataMng->GetMapOpen().GetOpened().IsOpened(kPre.nA / 1000, kPre.nA % 1000);
            break;
        case 6: bHolds = EvolutionSlotState(kPre.nA) == 1; break;
        case 7: bHolds = EvolutionSlotState(kPre.nA) == 0; break;
        default: break;
        }
        if (!bHolds)
            return false;
    }
    return true;
}

uint32_t cData_Quest::GetTurnInNpc(const CsQuestMng::sINFO& kQuest)
{
    int32_t nNpcID = 0;
    switch (nQuestField::TurnInKind(kQuest)) {
    case nQuestField::kTurnInGiver: nNpcID = nQuestField::GiverNpc(kQuest); break;
    case nQuestField::kTurnInSecond: nNpcID = nQuestField::SecondNpc(kQuest); break;
    default: return 0;
    }
    // The id is tested for being positive before the cast, so a negative value from the quest data
    // cannot turn into a large NPC id.
    const bool bKnown = g_pNpcObjMng != nullptr && nNpcID > 0 && g_pNpcObjMng->IsUsedIndex(static_cast<uint32_t>(nNpcID));
    return bKnown ? static_cast<uint32_t>(nNpcID) : 0;
}

bool cData_Quest::GiveSupplyItems(const CsQuestMng::sINFO& kQuest)
{
    // Space is checked for the whole list before the first item is made, so a refusal leaves the
    // inventory untouched. Each entry counts as one slot, including entries of a nonzero type that
    // the loop then skips.
    if (m_kInven.CountEmptySlots() < static_cast<int32_t>(kQuest.listGiveItem.size())) {
        PrintMessageByCode(kMsgInventoryFull);
        return false;
    }
    for (const CsQuestMng::sGIVE_ITEM& kSupply : kQuest.listGiveItem) {
        if (kSupply.nType != 0)
            continue;
        m_kInven.MakeItem(static_cast<uint32_t>(kSupply.nItemID), static_cast<uint32_t>(std::max(kSupply.nCount, 0)), 0);
        if (const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(static_cast<uint32_t>(kSupply.nItemID))) {
            // A local copy of the name gives the message call writable text and leaves the item
            // table's string alone.
            std::wstring kName = pInfo->szName;
            PrintMessageByCode(kMsgSupplyGiven, kName.data());
        }
    }
    return true;
}

// One supply item with both the countdown class and the countdown time kind is enough. Items
// missing from the item table are passed over.
bool cData_Quest::IsCountdownQuest(const CsQuestMng::sINFO& kQuest) const
{
    return std::any_of(kQuest.listGiveItem.begin(), kQuest.listGiveItem.end(), [](const CsQuestMng::sGIVE_ITEM& kSupply) {
        const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(static_cast<uint32_t>(kSupply.nItemID));
        return pInfo != nullptr && pInfo->nClass == kCountdownItemType && pInfo->nTimeKind == kCountdownTimeKind;
    });
}

uint8_t* cData_Quest::CounterByte(uint32_t nQuestID, size_t nIndex)
{
    nQuest::sACTIVE* pSlot = FindActiveSlot(static_cast<int32_t>(nQuestID));
    return pSlot != nullptr && nIndex < static_cast<size_t>(nQuest::kConditions) ? &pSlot->anCondition[nIndex] : nullptr;
}

// Stores a server count in the active slot and then rechecks the running quests. Tutorial quests
// also raise an event: goals done once all conditions are met, otherwise the new counter. Nothing
// changes if the quest is not in the table or has no active slot. The slot holds one byte per
// counter, so nValue has to fit 0 to 255.
void cData_Quest::SetCounter(uint32_t nQuestID, int32_t nIndex, int32_t nValue)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) > kServerIndexLimit)
        return;
    const CsQuestMng::sINFO* pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nQuestID) : nullptr;
    uint8_t* pCounter = CounterByte(nQuestID, static_cast<size_t>(nIndex));
    if (pQuest == nullptr || pCounter == nullptr)
        return;
    *pCounter = static_cast<uint8_t>(nValue);
    // Runs after the byte is stored and before IsProcessDone is asked below, so the choice of
    // event rests on the rechecked conditions.
    CheckConditions(kAllKinds);
    if (nQuestField::Type(*pQuest) != nQuestField::kTutorialType)
        return;
    if (IsProcessDone(nQuestID)) {
        int32_t nID = static_cast<int32_t>(nQuestID);
        FireGameEvent(GE_QUEST_GOALS_DONE, &nID);
    } else {
        ContentsStream kCounter;
        // Quest id, index, value: the stream carries no field names, so whoever handles the event
        // has to read them in this order.
        kCounter.WriteInt(static_cast<int32_t>(nQuestID));
        kCounter.WriteInt(nIndex);
        kCounter.WriteInt(nValue);
        FireGameEvent(GE_QUEST_COUNTER, &kCounter);
    }
}

// Puts completed quests of the repeatable type back among those on offer. Quests of that type
// which are not completed, such as running ones, keep their state.
void cData_Quest::ResetRepeatables()
{
    if (g_pQuestMng == nullptr)
        return;
    bool bReset = false;
    for (const auto& [nQuestID, pQuest] : g_pQuestMng->GetQuestMap()) {
        if (nQuestField::Type(*pQuest) != kDailyType || !IsCompleted(static_cast<int32_t>(nQuestID)))
            continue;
        // Cleared before the quest is listed, because AddAvailable is given this progress and
        // sorts by it.
        m_kInfo.ClearCompletedBit(static_cast<int32_t>(nQuestID));
        m_kLists.AddAvailable(*this, *pQuest);
        bReset = true;
    }
    if (bReset)
        m_kLists.PointToNextNpc(false);
}

void cData_Quest::PrintWithTitle(int nCode, const CsQuestMng::sINFO& kQuest)
{
    std::wstring kTitle = nQuestField::Title(kQuest);
    PrintMessageByCode(nCode, kTitle.data());
}

// Starts the live record of a running quest and enters it in m_mapProcess, which holds it until
// ReleaseProcess or ClearProcessing. The quest must not have a record already: the map entry is
// overwritten and the earlier record would not return to the pool. kQuest is kept by address and
// so must outlive the record. Null without a pool.
cQuestProcess* cData_Quest::NewProcess(const CsQuestMng::sINFO& kQuest)
{
    if (g_pQuestProcessPool == nullptr)
        return nullptr;
    cQuestProcess* pProcess = g_pQuestProcessPool->Take();
    pProcess->pQuest = &kQuest;
    CsQuestMng::CopyConditions(pProcess->listCondition, kQuest.listCondition);
    UpdateProgress(*pProcess, kAllKinds);
    // The flag has to be right from the start, since HasAvailableOrDone reads it to decide on the
    // quest button for quests already finished at login.
    pProcess->bAllDone = pProcess->AreConditionsDone() ? 1 : 0;
    if (IsCountdownQuest(kQuest))
        nQuestWindow::Open(WT_BG_SPRITE, nQuestWindow::kCountdownSub, nQuestWindow::kCountdownSub);
    m_mapProcess[kQuest.nQuestID] = pProcess;
    return pProcess;
}

// Quest lists may hold the same record pointer, so the quest's list entry has to go as well; once
// given back, the record can be handed to another quest. An unknown id does nothing.
void cData_Quest::ReleaseProcess(uint32_t nQuestID)
{
    const auto it = m_mapProcess.find(nQuestID);
    if (it == m_mapProcess.end())
        return;
    if (g_pQuestProcessPool != nullptr)
        g_pQuestProcessPool->Give(it->second);
    m_mapProcess.erase(it);
}

void cData_Quest::ClearProcessing()
{
    for (auto& [nQuestID, pProcess] : m_mapProcess)
        if (g_pQuestProcessPool != nullptr)
            g_pQuestProcessPool->Give(pProcess);
    m_mapProcess.clear();
}

// Sorts one quest by its stored state. Completed quests match no case and stay out of the lists. A
// running quest whose record cannot be made is not listed either.
void cData_Quest::RestoreQuest(const CsQuestMng::sINFO& kQuest)
{
    switch (m_kInfo.Check(static_cast<int32_t>(kQuest.nQuestID))) {
    case nQuest::STATE_AVAILABLE: m_kLists.AddAvailable(*this, kQuest); break;
    case nQuest::STATE_PROGRESS:
        if (cQuestProcess* pProcess = NewProcess(kQuest))
            m_kLists.AddProcessing(*this, kQuest, pProcess);
        break;
    default: break;
    }
}

void cData_Quest::RebuildAfterLogin()
{
    // Slots are dropped only with a game client, so that a slot is not emptied locally while the
    // server still counts the quest as running.
    if (net::g_pGame != nullptr) {
        nQuest::sACTIVE* pSlots = m_kInfo.GetActiveSlots();
        for (int32_t i = 0; i < nQuest::kActiveSlots; ++i) {
            const uint16_t nQuestID = pSlots[i].nQuestID;
            if (nQuestID == 0)
                continue;
            const CsQuestMng::sINFO* pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nQuestID) : nullptr;
            // A slot stays when its quest is found and is not marked to drop at login. A quest
            // that is not found is given up like a marked one.
            if (pQuest != nullptr && !nQuestField::DropsAtLogin(*pQuest))
                continue;
            net::g_pGame->SendAchieve_11003(nQuestID);
            // Emptied before Rebuild below, so the lists are built from the slots that remain.
            pSlots[i] = nQuest::sACTIVE{};
        }
    }
    Rebuild();
}

// Unlike RebuildAfterLogin, this sends nothing to the server and drops no slots; the given
// progress is taken as it is.
void cData_Quest::Replace(const nQuest::cInfo& kInfo)
{
    m_kInfo = kInfo;
    Rebuild();
    GetWorldHost().RefreshQuestWindows(false);
}

// Records and lists are cleared together because the lists point at the records. The quests are
// then sorted in again, and the button is decided last, from the filled lists. Safe to repeat,
// since each run starts from empty.
void cData_Quest::Rebuild()
{
    ClearProcessing();
    m_kLists.Clear();
    if (g_pQuestMng != nullptr)
        for (const auto& [nQuestID, pQuest] : g_pQuestMng->GetQuestMap())
            if (nQuestField::Type(*pQuest) != kUnlistedType)
                RestoreQuest(*pQuest);
    m_kLists.PointToNextNpc(true);
    m_kLists.RefreshMarks(*this);
    if (m_kLists.UpdateQuestButton())
        ShowQuestButton();
}

void cData_Quest::RecheckPreconditions() { m_kLists.RecheckPreconditions(*this); }

// The flag is stored by slot number and not by quest id, so a quest placed in a reused slot needs
// its own value written.
void cData_Quest::SetTracking(int32_t nSlot, uint8_t nValue)
{
    if (g_pResist != nullptr && nSlot >= 0 && nSlot < nQuest::kActiveSlots)
        g_pResist->m_AccountC.aQuestShown[nSlot] = nValue;
}

bool cData_Quest::IsTracked(int32_t nSlot)
{
    return g_pResist != nullptr && nSlot >= 0 && nSlot < nQuest::kActiveSlots &&
           g_pResist->m_AccountC.aQuestShown[nSlot] != 0;
}

bool IsQuestCompleted(int32_t nQuestID)
{
    return g_pDataMng != nullptr && g_pDataMng->GetQuest().IsCompleted(nQuestID);
}
