// The player's characters and the quest data: a completed quest opens the partner's slots that wait for
// it, the partner's event messages carry the server's quest counters, its level and form reach the
// quests' preconditions and goals, and the tamer's region changes count the region goals.
#include "CharMngTestSupport.h"
#include "PelkoUserTestSupport.h"
#include "QuestTestSupport.h"

#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/ICharacters.h"
#include "client/world/playerdata/cData_ServerSync.h"
#include "client/world/quest/cQuestProcess.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace user_test;

enum : uint32_t {
    kCounted = 901, // a goal the server counts
    kByLevel = 902, // offered once the partner reaches level 12
    kByForm = 903,  // done while the partner is of form kLevel10
    kByRegion = 904, // done on entering region 4 of map 12
    kBeyond = 905,   // asks for "region 999 of map 12", which region -1 of map 13 must not reach
};
constexpr int32_t kMsgSlotAvailable = 30010;

// The common base of the six quests in the fixture's table; each entry adds at most its own goal
// or precondition.
quest_test::sQUEST WithoutGiver(uint32_t nID)
{
    quest_test::sQUEST k;
    k.nID = nID;
    k.nGiverKind = 1;
    k.nTurnIn = 2;
    return k;
}

// A partner whose form and transition end the test sets directly.
class FormPartner : public Partner
{
public:
    using CPelkoUser::EndTransition;
    // Sets the model the partner is turning into, so that EndTransition can finish an evolution
    // without one having been played.
    void SetPendingForm(uint32_t nModelID) { m_nPendingModelID = nModelID; }
};

// The partner as the manager's main partner while the guard lives.
class MainPartner
{
public:
    // The manager keeps a plain pointer to the partner, so declare the guard after the partner; it
    // is then destroyed first and clears the pointer in time.
    MainPartner(CCharMng& kManager, CsC_AvObject* pPartner) : m_kManager(kManager) { kManager.SetMyPelko(0, pPartner); }
    ~MainPartner() { m_kManager.SetMyPelko(0, nullptr); }
    // A copy would clear the manager's partner when it went away, while the first guard was still
    // in use.
    MainPartner(const MainPartner&) = delete;
    MainPartner& operator=(const MainPartner&) = delete;

private:
    CCharMng& m_kManager;
};

// A world whose loaded map has one region everywhere.
class RegionWorld : public test::FakeWorld
{
public:
    // Answers the same region for every position. A negative number gives no region record but
    // still a map record: the tamer is on a map yet outside its regions.
    int32_t GetMapRegion(float, float, sMAP_REGION& kOut) override
    {
        kOut.pMap = &m_nMapRecord;
        // The remainder keeps the index within the eight records, whatever region number a test
        // picks.
        kOut.pRegion = nRegion >= 0 ? &m_anRegionRecord[nRegion % 8] : nullptr;
        return nRegion;
    }
    int32_t nRegion = 0;

private:
    int m_nMapRecord = 0;
    int m_anRegionRecord[8] = {};
};

// Gives each test its own player data behind g_pDataMng, together with a quest table, the partner
// tables and recorders for messages and hooks.
class PlayerQuestCallsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_kHooks.KeepDeleted();
        m_pSavedData = g_pDataMng;
        g_pDataMng = &m_kData;
        // The pool is created before any test accepts a quest, and TearDown destroys it after the
        // running quests are cleared.
        CreateQuestProcessPool();
        m_kData.GetQuestList().Init();
    }
    void TearDown() override
    {
        // The running quests and the lists are emptied while the pool still exists and the global
        // still points to this data.
        m_kData.GetQuest().ClearProcessing();
        m_kData.GetQuestList().Clear();
        DestroyQuestProcessPool();
        g_pDataMng = m_pSavedData;
    }

    static void Prepare(CPelkoUser& kPartner, int32_t nLevel)
    {
        // Writes the level directly instead of calling SetLevel, which would have the quest
        // preconditions tested again.
        kPartner.GetBaseStat()->m_nLevel = nLevel;
        const std::vector<sEVOLUTION_SLOT> kRecords = SlotRecords(std::vector<uint32_t>(9, 0));
        kPartner.SetSlots(9, kRecords.data());
    }
    int32_t Printed(int32_t nCode) const
    {
        // Counts one code only, so other messages printed along the way do not disturb a test.
        return static_cast<int32_t>(std::count(m_kMessages.kPrinted.begin(), m_kMessages.kPrinted.end(), nCode));
    }

    PartnerTables m_kTables;
    test::FakeWorld m_kWorld;
    test::FakeClientClock m_kClock{ 1000 };
    test::FakeMessageBoxes m_kMessages;
    test::FakeWorldHost m_kHooks; // keeps the objects that leave the world
    test::FakePelkoTalk m_kSpeech; // what the partner says
    world_test::ScopedPlayMode m_kMode{ 1 };
    // Region goals are written as map * 1000 + region, so region 4 of map 12 is 12004. The last
    // entry is chosen with care: region -1 of map 13 would come out as 13000 - 1 = 12999, the very
    // number it asks for.
    quest_test::ScopedQuestTable m_kQuests{ {
        [] { quest_test::sQUEST k = WithoutGiver(kQuestID); return k; }(),
        [] { quest_test::sQUEST k = WithoutGiver(kCounted); k.kConditions = { { 0, 0, 3, 0, 0, 0 } }; return k; }(),
        [] { quest_test::sQUEST k = WithoutGiver(kByLevel); k.kPre = { { 3, 12, 0 } }; return k; }(),
        [] { quest_test::sQUEST k = WithoutGiver(kByForm); k.kConditions = { { 10, static_cast<int32_t>(kLevel10), 1, 0, 0, 0 } }; return k; }(),
        [] { quest_test::sQUEST k = WithoutGiver(kByRegion); k.kConditions = { { 3, 12004, 1, 0, 0, 0 } }; return k; }(),
        [] { quest_test::sQUEST k = WithoutGiver(kBeyond); k.kConditions = { { 3, 12999, 1, 0, 0, 0 } }; return k; }(),
    } };
    // Declared after the quest table and the fakes, so it is destroyed before them.
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
};

// Marking the quest as completed is not enough for the partner: its slot opens, with a message,
// when OnQuestCompleted is called with the quest the slot waits for.
TEST_F(PlayerQuestCallsTest, ACompletedQuestOpensTheSlotWaitingForItAloud)
{
    Partner kPartner;
    Prepare(kPartner, 50);
    ASSERT_EQ(kPartner.GetSlotState(5), CPelkoUser::SLOT_BLOCKED) << "quest 777 not done";
    ASSERT_TRUE(m_kData.GetQuest().GetInfo().MarkCompleted(kQuestID));
    // Drops whatever the preparation printed, so the count below belongs to the completion.
    m_kMessages.kPrinted.clear();
    // Preparing the slots may already have bound the quick-evolution bar, so the test measures the
    // increase.
    const size_t nBinds = m_kHooks.kQuickEvolPartners.size();

    kPartner.OnQuestCompleted(kQuestID);
    EXPECT_EQ(kPartner.GetSlotState(5), CPelkoUser::SLOT_AVAILABLE);
    EXPECT_EQ(Printed(kMsgSlotAvailable), 1);
    EXPECT_EQ(m_kHooks.kQuickEvolPartners.size(), nBinds + 1) << "the quick-evolution bar takes the partner again";
    EXPECT_EQ(m_kHooks.Count("RefreshPartnerStatus"), 1);
}

// The awaited quest is done, but the call names a different one. The slot states are still worked
// out afresh; only the message is withheld.
TEST_F(PlayerQuestCallsTest, AnotherQuestsCompletionRecomputesTheSlotsQuietly)
{
    Partner kPartner;
    Prepare(kPartner, 50);
    ASSERT_TRUE(m_kData.GetQuest().GetInfo().MarkCompleted(kQuestID));
    m_kMessages.kPrinted.clear();
    kPartner.OnQuestCompleted(kCounted);
    EXPECT_EQ(kPartner.GetSlotState(5), CPelkoUser::SLOT_AVAILABLE);
    EXPECT_EQ(Printed(kMsgSlotAvailable), 0);
}

// The whole path: CompleteQuest finds the partner through the character manager, which is why the
// guard is needed, and the partner then opens its slot.
TEST_F(PlayerQuestCallsTest, CompletingTheQuestReachesThePlayersPartner)
{
    world_test::ScopedCharMng kScope;
    Partner kPartner;
    const MainPartner kMain(kScope.kManager, &kPartner);
    Prepare(kPartner, 50);
    cData_Quest& kQuest = m_kData.GetQuest();
    ASSERT_TRUE(kQuest.AcceptQuest(m_kQuests.Get(kQuestID)));
    ASSERT_EQ(kPartner.GetSlotState(5), CPelkoUser::SLOT_BLOCKED);

    ASSERT_TRUE(kQuest.CompleteQuest(m_kQuests.Get(kQuestID), nullptr));
    EXPECT_EQ(kPartner.GetSlotState(5), CPelkoUser::SLOT_AVAILABLE);
}

TEST_F(PlayerQuestCallsTest, EventKindThreeSetsTheServersQuestCounter)
{
    Partner kPartner;
    // Makes the quest active first, so that FindActiveSlot below has a slot to return.
    ASSERT_TRUE(m_kData.GetQuest().GetInfo().Begin(static_cast<int32_t>(kCounted)));
    CsC_AvObject::sEVENT_MESSAGE kMessage;
    kMessage.nKind = 3;
    // The three values are the quest, the index of the condition and its new count.
    kMessage.anValue[0] = static_cast<int32_t>(kCounted);
    kMessage.anValue[1] = 0;
    kMessage.anValue[2] = 2;
    kPartner.OnEventMessage(kMessage);
    EXPECT_EQ(m_kData.GetQuest().FindActiveSlot(static_cast<int32_t>(kCounted))->anCondition[0], 2);

    // Kind 2 carries a level in its first value, and the partner must still pass it on to the
    // handling it inherits.
    kMessage.nKind = 2; // the other kinds stay the object's
    kMessage.anValue[0] = 12;
    kPartner.OnEventMessage(kMessage);
    EXPECT_EQ(kPartner.GetBaseStat()->m_nLevel, 12);
}

TEST_F(PlayerQuestCallsTest, TheLevelUpReTestsThePreconditions)
{
    world_test::ScopedCharMng kScope;
    Partner kPartner;
    const MainPartner kMain(kScope.kManager, &kPartner);
    Prepare(kPartner, 11);
    // With its precondition unmet, the quest stays out of the available list but is remembered for
    // a later test.
    m_kData.GetQuestList().AddAvailable(m_kData.GetQuest(), m_kQuests.Get(kByLevel));
    ASSERT_FALSE(m_kData.GetQuestList().GetAvailableList().Has(kByLevel)) << "the partner is a level short";

    // Goes through SetLevel, unlike Prepare, because the setter is what triggers the new test: 11
    // fails the required 12, and 12 meets it.
    kPartner.SetLevel(12);
    EXPECT_TRUE(m_kData.GetQuestList().GetAvailableList().Has(kByLevel));
}

// The form goal is tested when the evolution ends, not when the new form is merely pending.
TEST_F(PlayerQuestCallsTest, TheEndOfAnEvolutionReTestsThePartnerFormGoals)
{
    world_test::ScopedCharMng kScope;
    FormPartner kPartner;
    const MainPartner kMain(kScope.kManager, &kPartner);
    cData_Quest& kQuest = m_kData.GetQuest();
    ASSERT_TRUE(kQuest.AcceptQuest(m_kQuests.Get(kByForm)));
    // Stops the test here if the quest is not running, since the next lines use the pointer
    // unchecked.
    ASSERT_NE(kQuest.FindProcess(kByForm), nullptr);
    ASSERT_EQ(kQuest.FindProcess(kByForm)->listCondition[0].nProgress, 0) << "the partner is of another form";

    kPartner.SetPendingForm(kLevel10);
    // The pending model becomes the partner's form here, and the goal is counted in the same call.
    kPartner.EndTransition(cData_ServerSync::EVOLUTION_RUNNING, false);
    EXPECT_EQ(kQuest.FindProcess(kByForm)->listCondition[0].nProgress, 1);
}

// Asks through the ICharacters interface, with the answers coming from the quest data behind
// g_pDataMng.
TEST_F(PlayerQuestCallsTest, TheCharacterManagersSeamAnswersTheQuestChecksFromThePlayerData)
{
    world_test::ScopedCharMng kScope;
    ICharacters& kSeam = GetCharacters();
    EXPECT_FALSE(kSeam.IsQuestCompleted(kQuestID));
    ASSERT_TRUE(m_kData.GetQuest().GetInfo().MarkCompleted(kQuestID));
    EXPECT_TRUE(kSeam.IsQuestCompleted(kQuestID));

    ASSERT_TRUE(m_kData.GetQuest().AcceptQuest(m_kQuests.Get(kCounted)));
    EXPECT_FALSE(kSeam.IsQuestGoalsReached(kCounted)) << "the server has counted nothing yet";
    // Sets condition 0 to 3, the count that this quest's goal asks for.
    m_kData.GetQuest().SetCounter(kCounted, 0, 3);
    EXPECT_TRUE(kSeam.IsQuestGoalsReached(kCounted));
    // An ID that belongs to no quest counts as not reached.
    EXPECT_FALSE(kSeam.IsQuestGoalsReached(-1));
}

// Moves the tamer by changing what the fake world answers and calling UpdateRegion after each
// change.
TEST_F(PlayerQuestCallsTest, TheTamersRegionChangeCountsTheRegionGoals)
{
    RegionWorld kWorld;
    cData_Quest& kQuest = m_kData.GetQuest();
    ASSERT_TRUE(kQuest.AcceptQuest(m_kQuests.Get(kByRegion)));
    ASSERT_TRUE(kQuest.AcceptQuest(m_kQuests.Get(kBeyond)));
    CTamerUser kTamer;

    kWorld.nMapID = 12;
    // 12 * 1000 + 3 = 12003, one short of the goal 12004.
    kWorld.nRegion = 3;
    kTamer.UpdateRegion();
    EXPECT_EQ(kQuest.FindProcess(kByRegion)->listCondition[0].nProgress, 0) << "another region";
    kWorld.nRegion = 4;
    kTamer.UpdateRegion();
    EXPECT_EQ(kQuest.FindProcess(kByRegion)->listCondition[0].nProgress, 1);

    kWorld.nMapID = 13;
    // Put through the goal formula, this gives 12999 and would match kBeyond, so a negative region
    // has to be left out before the number is formed.
    kWorld.nRegion = -1;
    kTamer.UpdateRegion();
    EXPECT_EQ(kQuest.FindProcess(kBeyond)->listCondition[0].nProgress, 0) << "outside every region nothing counts";
}

} // namespace
