// The quest conditions of map objects: every condition needs one passing quest id, a met condition
// stays met, and the first unmet condition answers false at once; asked against the player's completed
// quests (the world's player data) or with the quest just completed.
#include "client/map/sUDD.h"
#include "client/world/playerdata/CDataMng.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// A quest record with conditions {101, 102} and {205}, and player data whose completed quests the test
// sets.
class QuestCondition : public testing::Test
{
protected:
    QuestCondition()
    {
        for (std::initializer_list<int32_t> kIDs : {std::initializer_list<int32_t>{101, 102}, {205}}) {
            auto* pCondition = new sQUEST_CONDITION();
            pCondition->m_QuestIDs.assign(kIDs);
            m_kRecord.m_List.push_back(pCondition);
        }
        // Installs the fixture's player data and keeps the previous pointer, which the destructor
        // puts back so that other tests are not affected.
        m_pSavedData = std::exchange(g_pDataMng, &m_kData);
    }
    ~QuestCondition() override { g_pDataMng = m_pSavedData; }

    // Exactly these quests are completed.
    void SetCompleted(std::initializer_list<int32_t> kIDs)
    {
        // Clears the bits set by the previous call first, so a second call replaces the set
        // instead of adding to it.
        for (int32_t nID : m_kCompleted)
            m_kData.GetQuest().GetInfo().ClearCompletedBit(nID);
        m_kCompleted.assign(kIDs);
        for (int32_t nID : m_kCompleted)
            ASSERT_TRUE(m_kData.GetQuest().GetInfo().MarkCompleted(nID));
    }

    // The states in list order. They show how far a check got, which its return value alone does
    // not.
    std::vector<int32_t> States() const
    {
        std::vector<int32_t> kStates;
        for (const sQUEST_CONDITION* pCondition : m_kRecord.m_List)
            kStates.push_back(pCondition->nState);
        return kStates;
    }

    sUDD_QuestOn m_kRecord;
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
    std::vector<int32_t> m_kCompleted;
};

TEST_F(QuestCondition, TheCheckMarksMetConditionsAndAMetConditionStaysMet)
{
    SetCompleted({101});
    EXPECT_FALSE(m_kRecord.CheckConditions());
    EXPECT_EQ(States(), (std::vector<int32_t>{1, 0}));

    // Quest 101 is no longer completed, so the first condition passes by its stored state and not
    // by a new match.
    SetCompleted({205});
    EXPECT_TRUE(m_kRecord.CheckConditions()) << "101 met the first condition before";
    EXPECT_EQ(States(), (std::vector<int32_t>{1, 1}));
}

TEST_F(QuestCondition, TheCompletedQuestPassesOnlyItselfAndStopsAtTheFirstUnmetCondition)
{
    // 205 would satisfy the second condition, but the first one is unmet and the check returns
    // before reaching it. The order of the list therefore matters.
    EXPECT_FALSE(m_kRecord.CheckCompleted(205));
    EXPECT_EQ(States(), (std::vector<int32_t>{0, 0})) << "stopped at the first condition";
    EXPECT_FALSE(m_kRecord.CheckCompleted(102));
    EXPECT_EQ(States(), (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(m_kRecord.CheckCompleted(205));
    EXPECT_EQ(States(), (std::vector<int32_t>{1, 1}));
}

TEST_F(QuestCondition, WithoutPlayerDataNoQuestPasses)
{
    SetCompleted({101, 205});
    // With no player data a check finds no completed quest, answers false and leaves the states
    // alone.
    g_pDataMng = nullptr;
    EXPECT_FALSE(m_kRecord.CheckConditions());
    EXPECT_EQ(States(), (std::vector<int32_t>{0, 0}));
    g_pDataMng = &m_kData;
    EXPECT_TRUE(m_kRecord.CheckConditions()) << "the same record with the player's data";
}

TEST_F(QuestCondition, AnEmptyConditionIsNeverMetAndNoConditionsAreAlwaysMet)
{
    SetCompleted({101, 205});
    // Appended last: the two conditions before it can be met by 101 and 205, so the false answer
    // comes from the empty one.
    m_kRecord.m_List.push_back(new sQUEST_CONDITION());
    EXPECT_FALSE(m_kRecord.CheckConditions());
    EXPECT_FALSE(m_kRecord.CheckCompleted(0));

    // With nothing in the list there is no condition to fail, so both checks answer true.
    sUDD_QuestOff kEmpty;
    EXPECT_TRUE(kEmpty.CheckConditions());
    EXPECT_TRUE(kEmpty.CheckCompleted(7));
}

TEST_F(QuestCondition, TheStateIsTestedAndSetAsAByte)
{
    m_kRecord.m_List.front()->nState = 0x101;
    EXPECT_TRUE(m_kRecord.CheckCompleted(205)) << "a low byte of 1 is met";

    // The whole integer is not zero, but its low byte is, so the condition has to be tested again.
    // The second state is reset because the check above marked it.
    m_kRecord.m_List.front()->nState = 0x100;
    m_kRecord.m_List.back()->nState = 0;
    EXPECT_FALSE(m_kRecord.CheckConditions()) << "a low byte of 0 is not met";
    // Quest 102 now meets the first condition. Writing 1 to the low byte turns 0x100 into 0x101,
    // and the second condition still fails.
    SetCompleted({102});
    EXPECT_FALSE(m_kRecord.CheckConditions());
    EXPECT_EQ(States(), (std::vector<int32_t>{0x101, 0})) << "only the low byte is written";
}

TEST_F(QuestCondition, ReleaseFreesEveryCondition)
{
    m_kRecord.Release();
    EXPECT_TRUE(m_kRecord.m_List.empty());
    // The type does not depend on the list and stays readable after Release.
    EXPECT_EQ(m_kRecord.GetType(), UDD_QUEST_ON);
    EXPECT_EQ(sUDD_QuestOff().GetType(), UDD_QUEST_OFF);
}

} // namespace
