// The achievement conditions: which report completes which open achievement.
#include "client/windows/character/AchieveContents.h"

#include "client/table/CsBaseMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsQuestMng.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/HudRecords.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cData_MapOpen.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/playerdata/sCHAR_INFO.h"
#include "client/world/playerdata/sMONEY.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>

namespace {

// Condition types.
enum eTYPE : int32_t {
    // Decides which open achievements a report completes. CheckAchieve walks the open list, picks
    // the entries whose condition type matches the report, takes the target values from the first
    // condition of the entry's quest and lets IsSatisfied judge them. Some types are judged by the
    // reported values, while others, such as money, maps and the quest count, ignore them and read
    // the player's current state. IsEvolSlotOpenable stands apart from that path: it is a test for
    // callers that need to know whether a slot qualifies before they report it.
    TYPE_TAMER_LEVEL = 100,
    TYPE_FRIENDS = 101,
    TYPE_GUILD = 102,
    TYPE_INVEN_SLOTS = 103,
    TYPE_WAREHOUSE_SLOTS = 104,
    TYPE_MONEY = 105,
    TYPE_PARTNER_LEVEL = 200,
    TYPE_SLOT_MARK = 201,
    TYPE_PARTNER_STORED = 202,
    TYPE_SLOT_OPENED = 205,
    TYPE_RESERVED_SIX = 206,
    TYPE_RESERVED_SEVEN = 207,
    TYPE_FORM_CHANGED = 208,
    TYPE_ITEM_FIRST = 300,
    TYPE_ITEM_LAST = 306,
    TYPE_MAPS_FIRST = 400,
    TYPE_MAPS_LAST = 405,
    TYPE_ALL_MAPS = 406,
    TYPE_QUEST_COUNT = 500,
    TYPE_QUEST = 501,
    TYPE_NPC_TALK = 600,
    TYPE_ITEM_USED = 700,
    TYPE_CONTRIBUTION = 800,
};

constexpr int32_t kInvenSlotsNeeded = 84;   // type 103 ignores its target
// The limit itself is not a valid id, so the count below runs from 1 to this value inclusive.
constexpr int32_t kLastQuestID = nQuest::kQuestLimit - 1;
constexpr int32_t kUncountedQuestKind = 5;
constexpr uint32_t kRestartedTamerModel = 80004;
constexpr int32_t kRestartedTamerQuests = 39; // the quests that tamer starts with completed

// The equipment (slot 5) each of the types 300-306 accepts.
struct sITEM_SET
{
    int32_t nType;
    std::initializer_list<int32_t> kItems;
};
// Rows are found by position, not by nType: type 302 reads row 2. Keep them in ascending type
// order without gaps; the assertion below checks the number of rows but not their order.
const sITEM_SET kItemSets[] = {
    {300, {17005, 17011, 17016, 17021, 67005, 67011, 67016, 67021}},
    {301, {17037, 17038, 17039, 17040, 17041, 67037, 67038, 67039, 67040}},
    {302, {17006, 17012, 17017, 17022, 67006, 67012, 67017, 67022}},
    {303, {17008, 17014, 17019, 17024, 67008, 67014, 67019, 67024}},
    {304, {17007, 17013, 17018, 17023, 67007, 67013, 67018, 67023}},
    {305, {17009, 17015, 17020, 17025, 67009, 67015, 67020, 67025}},
    {306, {2003, 2103, 2203, 2303}},
};
static_assert(std::size(kItemSets) == TYPE_ITEM_LAST - TYPE_ITEM_FIRST + 1);

// The maps each of the types 400-405 needs opened.
struct sMAP_LIST
{
    int32_t nType;
    std::initializer_list<int32_t> kMaps;
};
// Indexed by position like the item sets. Type 401 is the union of 402 and 403, so opening its
// last map can complete achievements of two types.
const sMAP_LIST kMapLists[] = {
    {400, {1, 100, 101, 102, 103, 104, 110, 111, 112, 113}},
    {401, {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1201, 1202}},
    {402, {1100, 1101, 1102, 1103, 1104, 1105, 1106}},
    {403, {1107, 1108, 1109, 1201, 1202}},
    {404, {2100, 2101, 2102, 2103, 2104}},
    {405, {11, 12, 13}},
};
static_assert(std::size(kMapLists) == TYPE_MAPS_LAST - TYPE_MAPS_FIRST + 1);

bool IsMapOpened(int32_t nMapID)
{
    return g_pDataMng != nullptr && g_pDataMng->GetMapOpen().IsOpened(nMapID);
}

bool InItemSet(int32_t nType, int32_t nItemID)
{
    // There is no range check here; IsSatisfied calls this for types 300-306 alone, and another
    // type would read outside the table.
    const sITEM_SET& kSet = kItemSets[nType - TYPE_ITEM_FIRST];
    return std::find(kSet.kItems.begin(), kSet.kItems.end(), nItemID) != kSet.kItems.end();
}

bool AreListedMapsOpened(int32_t nType)
{
    const sMAP_LIST& kList = kMapLists[nType - TYPE_MAPS_FIRST];
    // An empty row would count as fully opened, because all_of is true for an empty range.
    return std::all_of(kList.kMaps.begin(), kList.kMaps.end(), IsMapOpened);
}

// The player's money against an amount, compared tera first, then mega, then bit.
bool HasMoney(int32_t nTarget)
{
    if (g_pDataMng == nullptr)
        return false;
    const sMONEY& kHeld = g_pDataMng->GetInven().GetMoney();
    sMONEY kNeeded;
    kNeeded.Set(static_cast<uint32_t>(nTarget));
    // The tuples compare from the largest unit down: holding 1 tera and nothing else beats a need
    // of 0 tera and 999 mega. Equal amounts pass.
    return std::tie(kHeld.nTera, kHeld.nMega, kHeld.nBit) >= std::tie(kNeeded.nTera, kNeeded.nMega, kNeeded.nBit);
}

bool HasWarehouseSlots(int32_t nKind)
{
    if (g_pBaseMng == nullptr)
        return false;
    // The requirement comes from the base table's limit, not from the achievement's target. Just
    // the low 16 bits of the report count, so 65546 would be read as 10.
    return static_cast<int32_t>(static_cast<uint16_t>(nKind)) >= g_pBaseMng->GetLimit().nWarehouseSlots;
}

uint32_t TamerModel()
{
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    return pTamer != nullptr ? pTamer->GetModelID() : 0;
}

} // namespace

void AchieveContents::CheckAchieve(int32_t nType, int32_t nKind, int32_t nKey)
{
    // Marks the cached count as unknown, so this check counts the quests afresh, at most once.
    // Achievements completed during the walk set quest bits too, but they do not raise a count
    // already cached for it.
    m_nCompleteQuestCount = -1;
    // Erasing from a std::list leaves iterators to other elements valid, so stepping past the
    // entry before completing it is enough to go on. A vector would not allow this.
    for (auto it = m_listProgress.begin(); it != m_listProgress.end();) {
        const sINFO* pInfo = *it++; // a completion takes this element out of the list
        const auto nID = static_cast<int32_t>(pInfo->nID);
        // The flag word alone decides 1500-1503, so no report may complete them.
        if ((nID >= kFlagFirst && nID <= kFlagLast) || HudRecords::AchieveConditionType(*pInfo) != nType)
            continue;
        // An achievement without a quest has no condition values: it is skipped.
        const CsQuestMng::sINFO* pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(pInfo->nID) : nullptr;
        if (pQuest == nullptr || pQuest->listCondition.empty())
            continue;
        const CsQuestMng::sCONDITION& kCondition = pQuest->listCondition.front();
        if (IsSatisfied(nType, nKind, nKey, CharacterRecords::AchieveTarget(kCondition),
                        CharacterRecords::AchieveSecondTarget(kCondition)))
            CompleteAchieve(*pInfo);
    }
}

bool AchieveContents::IsSatisfied(int32_t nType, int32_t nKind, int32_t nKey, int32_t nTarget, int32_t nSecondTarget)
{
    // The two ranges are handled before the switch because their types index tables. The reported
    // item id is looked up in the row, and the achievement's own target plays no part.
    if (nType >= TYPE_ITEM_FIRST && nType <= TYPE_ITEM_LAST)
        return InItemSet(nType, nKind);
    if (nType >= TYPE_MAPS_FIRST && nType <= TYPE_MAPS_LAST)
        return AreListedMapsOpened(nType);
    switch (nType) {
    case TYPE_TAMER_LEVEL:
    case TYPE_FRIENDS:
    case TYPE_PARTNER_LEVEL:
    case TYPE_CONTRIBUTION:
        // Reaching the target is enough: with a target of 50, a report of 50 passes and 49 does
        // not.
        return nKind >= nTarget;
    case TYPE_GUILD:
    case TYPE_SLOT_MARK:
    case TYPE_RESERVED_SIX:
    case TYPE_RESERVED_SEVEN:
        // For these types the report itself is the proof; whoever sends it must have tested the
        // condition first.
        return true;
    case TYPE_INVEN_SLOTS:
        return nKind >= kInvenSlotsNeeded;
    case TYPE_WAREHOUSE_SLOTS:
        return HasWarehouseSlots(nKind);
    case TYPE_MONEY:
        return HasMoney(nTarget);
    case TYPE_PARTNER_STORED:
    case TYPE_FORM_CHANGED:
    case TYPE_QUEST:
    case TYPE_NPC_TALK:
    case TYPE_ITEM_USED:
        return nKind == nTarget;
    case TYPE_SLOT_OPENED:
        // Both values must match: the partner's model in nKind and the slot number in nKey, as the
        // full re-check reports them.
        return nKind == nTarget && nKey == nSecondTarget;
    case TYPE_ALL_MAPS:
        return AreAllMapsOpened();
    case TYPE_QUEST_COUNT:
        return GetCompleteQuestCount() >= nTarget;
    default:
        return false;
    }
}

int32_t AchieveContents::GetCompleteQuestCount()
{
    // The sentinel is -1 because 0 is a genuine result and must be cached as well.
    if (m_nCompleteQuestCount != -1)
        return m_nCompleteQuestCount;
    int32_t nCount = 0;
    if (g_pQuestMng != nullptr && g_pDataMng != nullptr) {
        const nQuest::cInfo& kProgress = g_pDataMng->GetQuest().GetInfo();
        for (int32_t nID = 1; nID <= kLastQuestID; ++nID) {
            const CsQuestMng::sINFO* pQuest = g_pQuestMng->FindQuest(static_cast<uint32_t>(nID));
            // A completed bit whose id has no record in the quest table is not counted, nor is a
            // quest of the uncounted kind.
            if (pQuest != nullptr && nQuest::TestCompletedBit(kProgress, nID) == nQuest::STATE_COMPLETED &&
                !pQuest->IsKind(kUncountedQuestKind))
                ++nCount;
        }
    }
    if (TamerModel() == kRestartedTamerModel)
        nCount = std::max(0, nCount - kRestartedTamerQuests);
    m_nCompleteQuestCount = nCount;
    return nCount;
}

bool AchieveContents::AreAllMapsOpened()
{
    if (g_pMapListMng == nullptr)
        return false;
    // An empty map list yields true, while a missing table yields false.
    for (const auto& [nID, pMap] : g_pMapListMng->GetMapListMap()) {
        if (!IsMapOpened(pMap->nMapId))
            return false;
    }
    return true;
}

bool AchieveContents::IsEvolSlotOpenable(const CsEvolutionMng::sEVO_INFO* pTree, int32_t nSlot, int32_t nLevel,
                                         const sEVOLUTION_SLOT* pSlots, int32_t nSlotCount)
{
    const CsEvolutionMng::sEVO_SLOT* pEntry = pTree != nullptr ? pTree->FindSlotByTarget(nSlot) : nullptr;
    if (pEntry == nullptr || !pEntry->IsEnabled())
        return false;
    // Slot records matter just for slots that must be unlocked, so a null pSlots is acceptable for
    // the others. The bounds test has to come before the flag is read.
    if (pEntry->NeedsOpening() &&
        (pSlots == nullptr || nSlot < 0 || nSlot >= nSlotCount ||
         (pSlots[nSlot].nFlags & CharacterRecords::kSlotOpened) == 0))
        return false;
    if (nLevel < static_cast<int32_t>(HudRecords::OpenLevel(*pEntry)))
        return false;
    const auto nQuest = static_cast<int32_t>(HudRecords::OpenQuest(*pEntry));
    // Quest 0 means that the slot asks for no quest.
    return nQuest == 0 || IsQuestCompleted(nQuest);
}
