// Where the player's quests are listed: the NPC marks, the four lists without an NPC, the quest button
// and the partner's pointer to the next NPC with a quest on offer.
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cData_QuestList.h"
#include "client/world/quest/cNpcQuestList.h"
#include "client/world/quest/cQuestProcess.h"

#include "CharMngTestSupport.h"
#include "QuestTestSupport.h"
#include "TamerTestSupport.h"
#include "support/CriticalLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quest_test::sQUEST;

constexpr uint32_t kNpcA = 90011;
constexpr uint32_t kNpcB = 90012;
constexpr uint32_t kHerb = 700;
constexpr int32_t kTamerLevel = 20;
constexpr int32_t kPartnerLevel = 8;

// Builds a quest given by an NPC with a single condition of kind 0 and a need of 1, which is
// enough for the lists to sort it. The preconditions are what the tests vary.
sQUEST Offered(uint32_t nID, int32_t nType, uint32_t nNpc, std::vector<CsQuestMng::sPRECONDITION> kPre = {})
{
    sQUEST k;
    k.nID = nID;
    k.nType = nType;
    k.nGiverNpc = static_cast<int32_t>(nNpc);
    k.kPre = std::move(kPre);
    k.kConditions = { { 0, 0, 1, 0, 0, 0 } };
    return k;
}

class QuestListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateQuestProcessPool();
        m_pSaved = g_pDataMng;
        // The code under test reaches the player's data through this global, so it points at the
        // fixture's own object for the length of a test. TearDown puts the saved pointer back, or
        // later tests would read a destroyed object.
        g_pDataMng = &m_kData;
        m_kLists.Init();
        m_kData.GetInven().SetOpenSlotCount(21);
        kSeam.pTamer = &kTamer;
        kSeam.pPartner = &kPartner;
        kSeam.bTamerWalks = true;
        kSeam.kEvolutionSlotFlags.kOther = anSlotFlags;
        quest_test::KeepTestCharacters(kHooks);
    }
    void TearDown() override
    {
        // The running quests and the lists are cleared while the global and the process pool still
        // stand; the pool goes last, mirroring SetUp, where it comes first.
        m_kQuest.ClearProcessing();
        m_kLists.Clear();
        g_pDataMng = m_pSaved;
        DestroyQuestProcessPool();
    }

    // A mark of a quest of the type with the preconditions, offered by NPC A.
    int32_t MarkOf(int32_t nType, std::vector<CsQuestMng::sPRECONDITION> kPre = {})
    {
        // The table lives only for this call, and the mark is computed straight from the quest
        // record, without adding the quest to a list. So each call starts fresh and quest id 1 can
        // be used again.
        quest_test::ScopedQuestTable kOne({ Offered(1, nType, kNpcA, std::move(kPre)) });
        return cNpcQuestList::ComputeMark(m_kQuest, kOne.Get(1));
    }

    npc_test::ProgressRecorder kEvents;
    tamer_test::ItemTable kItems{ { { static_cast<int32_t>(kHerb), 5101 } } };
    quest_test::ScopedNpcs kNpcs{ { { kNpcA, 100.0f }, { kNpcB, 200.0f } } };
    test::FakeWorldHost kHooks;
    test::FakePelkoTalk kSpeech; // what the partner says
    test::FakeCharacters kSeam;
    // The flags stay zero, so no slot is open. That is why precondition kind 6 fails and kind 7
    // holds in the mark table below.
    uint32_t anSlotFlags[sCHAR_INFO::kEvolutionSlots] = {}; // every partner's evolution slot flags
    quest_test::LevelCharacter kTamer{ 13, 1, kTamerLevel };
    quest_test::LevelCharacter kPartner{ 11, 2, kPartnerLevel };
    CDataMng m_kData;
    // Members are initialised in the order of their declaration, so these references must stay
    // below m_kData, whose parts they are bound to.
    cData_Quest& m_kQuest = m_kData.GetQuest();
    cData_QuestList& m_kLists = m_kData.GetQuestList();

private:
    CDataMng* m_pSaved = nullptr;
};

TEST_F(QuestListTest, AQuestToHandInBeatsAQuestOnOfferAtTheSameNpc)
{
    quest_test::ScopedQuestTable kQuests({ Offered(1, 0, kNpcA), Offered(2, 0, kNpcA) });
    m_kLists.AddAvailable(m_kQuest, kQuests.Get(1));
    cNpcQuestList* pList = m_kLists.FindNpcList(kNpcA);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetMark(), cNpcQuestList::MARK_TYPE_0);
    EXPECT_EQ(*kNpcs.kManager.GetNpc(kNpcA)->GetQuestMarkRecord(), static_cast<uint32_t>(cNpcQuestList::MARK_TYPE_0))
        << "the NPC reads its mark through the list";

    // The list keeps a pointer to this process and not a copy. That lets the test change bAllDone
    // further down and see another mark for the same entry.
    cQuestProcess kDone;
    kDone.bAllDone = 1;
    m_kLists.AddProcessing(m_kQuest, kQuests.Get(2), &kDone);
    EXPECT_EQ(pList->GetMark(), cNpcQuestList::MARK_DONE);
    kDone.bAllDone = 0;
    // Changing the flag does not move the mark by itself; the list has to be told to work it out
    // again.
    pList->RecomputeMark();
    EXPECT_EQ(pList->GetMark(), cNpcQuestList::MARK_TYPE_0) << "a running quest not done (256) loses to 32";
    EXPECT_TRUE(pList->HasMark(cNpcQuestList::kAvailableMask));
    std::vector<const cNpcQuestList::sENTRY*> kRunning;
    // The NPC shows only its strongest mark, but each entry keeps its own. Quest 2 is still found
    // by the running mark although the NPC now shows the mark of quest 1.
    pList->CollectByMark(cNpcQuestList::MARK_RUNNING, kRunning);
    ASSERT_EQ(kRunning.size(), 1u);
    EXPECT_EQ(kRunning[0]->pQuest->nQuestID, 2u);
}

// A quest whose preconditions hold gets the mark of its type. A missed one replaces that mark:
// 4096 if only a level is short by up to 5, otherwise 0x1000000. With the tamer at 20, a need of
// 25 gives 4096 and a need of 26 gives 0x1000000. The partner row has type 4, which would give 64,
// and still ends at 4096.
TEST_F(QuestListTest, MarksByQuestTypeAndByWhatThePreconditionsMiss)
{
    struct sCASE
    {
        const char* szWhat;
        int32_t nType;
        // The first number of a precondition is its kind, the second the level, quest, item,
        // partner type or slot it asks for, and the third a count, used here by the item row.
        std::vector<CsQuestMng::sPRECONDITION> kPre;
        int32_t nMark;
    };
    const sCASE kCases[] = {
        { "type 1", 1, {}, 16 },
        { "type 7", 7, {}, 16 },
        { "type 0", 0, {}, 32 },
        { "type 4", 4, {}, 64 },
        { "type 2", 2, {}, 128 },
        { "type 3", 3, {}, 128 },
        { "type 6", 6, {}, 128 },
        { "type 8", 8, {}, 128 },
        { "type 5 has no mark", 5, {}, 0x8000000 },
        { "tamer level short by 3", 0, { { 1, kTamerLevel + 3, 0 } }, 4096 },
        { "tamer level short by 5", 0, { { 1, kTamerLevel + 5, 0 } }, 4096 },
        { "tamer level short by 6", 0, { { 1, kTamerLevel + 6, 0 } }, 0x1000000 },
        { "partner level short by 2", 4, { { 3, kPartnerLevel + 2, 0 } }, 4096 },
        { "a quest not completed", 0, { { 0, 55, 0 } }, 0x1000000 },
        { "items missing", 0, { { 2, static_cast<int32_t>(kHerb), 1 } }, 0x1000000 },
        { "another partner type", 0, { { 4, 31001, 0 } }, 0x1000000 },
        { "an evolution slot not opened", 0, { { 6, 2, 0 } }, 0x1000000 },
        { "a closed evolution slot is closed", 0, { { 7, 2, 0 } }, 32 },
        { "regions are not consulted", 0, { { 5, 1001, 0 } }, 32 },
    };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(MarkOf(kCase.nType, kCase.kPre), kCase.nMark) << kCase.szWhat;

    // The same precondition gave 32 in the table above. Without a partner there are no slots to
    // look at, and the check counts as failed, not as passed.
    kSeam.pPartner = nullptr;
    EXPECT_EQ(MarkOf(0, { { 7, 2, 0 } }), 0x1000000) << "slot kinds need a partner";
}

// The quest's giver kind is 1, so it goes into the player's own lists and not to an NPC. Its level
// is 24 and the tamer's 20: four levels above is too high, three is not. Each RecheckPreconditions
// moves the quest to the list that fits at that moment, in either direction.
TEST_F(QuestListTest, AQuestWithoutGiverClimbsFromTooHighToNotYetToAvailable)
{
    sQUEST kHigh;
    kHigh.nID = 9;
    kHigh.nGiverKind = 1;
    kHigh.nLevel = kTamerLevel + 4;
    kHigh.kPre = { { 2, static_cast<int32_t>(kHerb), 1 } };
    quest_test::ScopedQuestTable kQuests({ kHigh });
    cData_QuestList::cList& kTooHigh = m_kLists.GetTooHighList();
    cData_QuestList::cList& kNotYet = m_kLists.GetNotYetList();
    cData_QuestList::cList& kAvailable = m_kLists.GetAvailableList();

    m_kLists.AddAvailable(m_kQuest, kQuests.Get(9));
    EXPECT_TRUE(kTooHigh.Has(9));
    m_kQuest.RecheckPreconditions();
    EXPECT_TRUE(kTooHigh.Has(9)) << "still four levels above";

    // At tamer level 21 the gap is 24 - 21 = 3, so the level no longer holds the quest back, but
    // the herb it asks for is still missing.
    kTamer.SetLevelValue(kTamerLevel + 1);
    m_kQuest.RecheckPreconditions();
    EXPECT_FALSE(kTooHigh.Has(9));
    EXPECT_TRUE(kNotYet.Has(9));
    EXPECT_EQ(kHooks.Count("ShowQuestButton"), 0) << "the not-yet list shows no quest button";

    // One herb meets the last precondition, and the next recheck lists the quest as available.
    m_kData.GetInven().SetSlot(0, tamer_test::ItemStack(kHerb, 1));
    m_kQuest.RecheckPreconditions();
    EXPECT_TRUE(kAvailable.Has(9));
    EXPECT_FALSE(kNotYet.Has(9));
    // The count runs from the start of the test, so 1 means that only the move to the available
    // list showed the button.
    EXPECT_EQ(kHooks.Count("ShowQuestButton"), 1);

    // An empty stack in slot 0 takes the herb away again. Being available is not final; it lasts
    // only while the preconditions hold.
    m_kData.GetInven().SetSlot(0, cItemData{});
    m_kQuest.RecheckPreconditions();
    EXPECT_TRUE(kNotYet.Has(9)) << "back when the preconditions fail again";
}

TEST_F(QuestListTest, TheQuestButtonStaysShutInFastPlay)
{
    sQUEST kFree;
    kFree.nID = 3;
    kFree.nGiverKind = 1;
    quest_test::ScopedQuestTable kQuests({ kFree });
    {
        // Play mode 2 applies until the closing brace. Within it the quest is still listed as
        // available and only the button is held back, so the button can be shown afterwards
        // without adding the quest again.
        world_test::ScopedPlayMode kFast(2);
        m_kLists.AddAvailable(m_kQuest, kQuests.Get(3));
        EXPECT_EQ(kHooks.Count("ShowQuestButton"), 0);
        EXPECT_FALSE(m_kLists.UpdateQuestButton());
    }
    EXPECT_TRUE(m_kLists.GetAvailableList().Has(3));
    EXPECT_TRUE(m_kLists.HasAvailableOrDone());
    EXPECT_TRUE(m_kLists.UpdateQuestButton());
}

// A list is found by the NPC's id less 90000, and the table has room for indices 0 to 4095. 94096
// would be index 4096, one past the end, so it gets a null pointer and a log line and leaves the
// count at 0.
TEST_F(QuestListTest, NpcIdsBeyondTheTableGetNoList)
{
    test::CriticalLogCapture kLog;
    EXPECT_EQ(m_kLists.GetNpcList(94096), nullptr);
    EXPECT_EQ(m_kLists.GetNpcCount(), 0);
    const std::string kText = kLog.Text();
    EXPECT_NE(kText.find("94096"), std::string::npos) << "one log line names the NPC";
    EXPECT_NE(m_kLists.GetNpcList(94095), nullptr) << "the table's last index";

    struct sCASE
    {
        uint32_t nID;
        bool bUsed;
    };
    // 11 gives the same answer as 90011, since both lead to index 11. 90013 is within the table
    // but has no NPC, and 94096 and 4096 both lie past its end.
    const sCASE kCases[] = { { kNpcA, true }, { 11, true }, { 90013, false }, { 94096, false }, { 4096, false } };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(kNpcs.kManager.IsUsedIndex(kCase.nID), kCase.bUsed) << kCase.nID;
}

TEST_F(QuestListTest, NpcListsAreChainedInIndexOrder)
{
    // GetNpcList makes a list on first use and returns the existing one after that. The ids come
    // unsorted and 90005 comes twice, which must neither break the order nor add a second link.
    for (const uint32_t nID : { 90020u, 90005u, 90010u, 90005u })
        ASSERT_NE(m_kLists.GetNpcList(nID), nullptr);
    std::vector<int32_t> kOrder;
    // The chain is walked by index, and a negative index marks its end.
    for (int32_t i = m_kLists.GetFirstIndex(); i >= 0; i = m_kLists.GetNextIndex(i))
        kOrder.push_back(i);
    EXPECT_EQ(kOrder, (std::vector<int32_t>{ 5, 10, 20 }));
    EXPECT_EQ(m_kLists.GetNpcCount(), 3);
}

// NPC A comes first by index but has only a running quest, so it is passed over. NPC B has two
// quests on offer and is still named once for each call.
TEST_F(QuestListTest, ThePartnerNamesOnlyTheFirstNpcWithAQuestOnOffer)
{
    quest_test::ScopedQuestTable kQuests({ Offered(1, 0, kNpcA), Offered(2, 1, kNpcB), Offered(3, 4, kNpcB) });
    cQuestProcess kRunning;
    m_kLists.AddProcessing(m_kQuest, kQuests.Get(1), &kRunning);
    m_kLists.AddAvailable(m_kQuest, kQuests.Get(2));
    m_kLists.AddAvailable(m_kQuest, kQuests.Get(3));

    // The flag picks the remark: true gives talk 50006 and false 50007, both with the same NPC.
    m_kLists.PointToNextNpc(true);
    m_kLists.PointToNextNpc(false);
    EXPECT_EQ(quest_test::NpcTalks(kSpeech.kTalks), (std::vector<std::pair<int32_t, int32_t>>{ { 50006, static_cast<int32_t>(kNpcB) },
                                                                         { 50007, static_cast<int32_t>(kNpcB) } }));
}

} // namespace
