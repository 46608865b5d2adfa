// The friend recommendation model (content 16) as the program drives it: the server's packets through the
// landed handlers of the live game connection, box 30492 answered through the real boxes' rows, and the
// requests the model sends read back from the loopback server.
#include "EventTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/event/recommend/CRecommendEvent_Contents.h"
#include "support/client/ProgramMessageBoxes.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using Model = CRecommendEvent_Contents;

// Window types as the tests pass them to Shown: 110 is the button, 109 the event window it belongs
// to.
constexpr int kButtonWindow = 110;
constexpr int kEventWindow = 109;

using Friend = RecommendFriend;

// Every test loads the goal sheets before it delivers the information packet, and the checks then
// read the model, the shown windows and the printed message numbers.
class RecommendEventTest : public EventWindowsTest
{
protected:
    // Delivers packet 3129 with the registration state and the given friends; each friend is a
    // kind, a name and its goal states.
    void Info(uint8_t nState, std::vector<Friend> kFriends)
    {
        m_kNet.Deliver(protocol::TypeRecommend3129, RecommendInfo(nState, std::move(kFriends)));
    }
    void Load() { LoadEvents({}, {}, RecommendGoals()); }
    // Returns the live list, so a test can clear it between cases and compare only what the next
    // packet printed.
    std::vector<int>& Printed() { return m_kNet.printed->kPrinted; }
};

TEST_F(RecommendEventTest, InformationWithResultOneKeepsFriendsAndGoalsAndOpensTheButton)
{
    Load();
    Info(3, {{1, "Ann", {0, 1, 2}}, {2, "Bob", {}}});

    EXPECT_TRUE(m_pRecommend->IsInfoReceived());
    EXPECT_TRUE(m_pRecommend->IsRegistering());
    // Two friends are sent but four entries are kept, so the size of the list is not the number of
    // friends.
    ASSERT_EQ(m_pRecommend->GetFriends().size(), 4u) << "every entry, the empty ones too";
    Model::sFRIEND kAnn;
    ASSERT_TRUE(m_pRecommend->FindFriend(L"Ann", kAnn));
    EXPECT_EQ(kAnn.nKind, 1);
    // The states are indexed by goal number: {0, 1, 2} puts goal 1 at state 1 and goal 2 at state
    // 2.
    EXPECT_EQ(kAnn.aGoalStates[1], 1);
    EXPECT_EQ(kAnn.aGoalStates[2], 2);
    ASSERT_EQ(m_pRecommend->GetGoals(1).size(), 2u);
    EXPECT_EQ(m_pRecommend->GetGoals(1)[1].nValue, 20);
    ASSERT_EQ(m_pRecommend->GetGoals(2).size(), 2u);
    Model::sGOAL kGoal;
    // GetGoal takes a position counted from zero, unlike the goal numbers in packets, which count
    // from one.
    ASSERT_TRUE(m_pRecommend->GetGoal(2, 1, kGoal)) << "position 1 is goal number 2";
    EXPECT_EQ(kGoal.nType, Model::GOAL_ACHIEVEMENTS);
    EXPECT_TRUE(Shown(kButtonWindow));

    // A first byte of 0 withdraws the information even though a good packet came before it.
    m_kNet.Deliver(protocol::TypeRecommend3129, PayloadBuilder().U8(0).U16(0));
    EXPECT_FALSE(m_pRecommend->IsInfoReceived());
}

// Runs the three ways box 30492 can end. Closing it unanswered and cancelling both send answer 0,
// but only the cancel leaves the registration state; the unanswered one stays at 3.
TEST_F(RecommendEventTest, ARequestIsAnsweredThroughTheBoxsRowsWithItsResult)
{
    struct Case
    {
        const char* pcName;
        int nResult; // how the box went
        uint16_t nAnswer;
        int nStateAfter;
    };
    const Case kCases[] = {
        {"closed without an answer", cMessageBox::RESULT_OPEN, 0, 3},
        {"OK", cMessageBox::RESULT_OK, 1, 0},
        {"cancel or the count-down's end", cMessageBox::RESULT_CANCEL, 0, 0},
    };
    MessageTable kTable({{Model::kMsgRequest, 1, 2, L"Friend", L"[str] asks%"}});
    InstallMessageBoxes();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pcName);
        Load();
        Info(3, {});
        m_kNet.Deliver(protocol::TypeRecommend3108, PayloadBuilder().Str(L"Asker"));
        cMessageBox* pBox = g_MessageBoxList.FindBox(Model::kMsgRequest);
        ASSERT_NE(pBox, nullptr);
        // In this case the box is closed by its code with no result set. The other cases set the
        // result first, because closing is what reads it and sends the answer.
        if (c.nResult == cMessageBox::RESULT_OPEN) {
            CloseMessageBoxByCode(Model::kMsgRequest, true);
        } else {
            pBox->SetResult(c.nResult);
            g_MessageBoxList.CloseLastBox(0.0f);
        }
        EXPECT_FALSE(g_MessageBoxList.IsOpen(Model::kMsgRequest));
        m_kNet.ExpectNext(protocol::TypeRecommend3109, PayloadBuilder().U16(c.nAnswer).Str(L"Asker").Data());
        EXPECT_EQ(m_pRecommend->GetState(), c.nStateAfter);
        // Empties the model so the next case starts from its own Load and Info and not from the
        // state this case left.
        m_pRecommend->Reset();
    }
    // Any box still open is closed before the message boxes' support is removed.
    g_MessageBoxList.CloseAll(false);
    RemoveMessageBoxes();
}

// Each listed answer must leave the four entries, state 4 and the closed window as they were.
// Several codes share a message, such as 0 and 5 with 30491. Two print nothing: 55, which has no
// message, and 100 with kind 3, where the code would add a friend but the kind does not fit.
TEST_F(RecommendEventTest, RegistrationAnswersPrintTheirMessageOrAddTheFriend)
{
    struct Case
    {
        uint16_t nAnswer;
        uint8_t nKind;
        std::vector<int> kPrinted;
    };
    const Case kCases[] = {
        {0, 1, {30491}}, {5, 1, {30491}}, {1, 1, {30495}}, {7, 1, {30495}}, {2, 1, {30493}},
        {3, 1, {30068}}, {9, 1, {30068}}, {99, 1, {30068}}, {4, 1, {30496}}, {10, 1, {30496}},
        {6, 1, {30498}}, {100, 3, {}},    {55, 1, {}},
    };
    Load();
    // Starts in state 4, so the later change to 0 can only come from the accepted answer.
    Info(4, {});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.nAnswer);
        Printed().clear();
        m_kNet.Deliver(protocol::TypeRecommend3109, PayloadBuilder().U16(c.nAnswer).U8(c.nKind).Str(L"Cy"));
        EXPECT_EQ(Printed(), c.kPrinted);
        EXPECT_EQ(m_pRecommend->GetFriends().size(), 4u) << "no friend added";
        EXPECT_EQ(m_pRecommend->GetState(), 4);
        EXPECT_FALSE(Shown(kEventWindow));
    }

    Printed().clear();
    // Answer 100 with kind 1 is the accepted case: it adds Cy with all ten goal bytes at zero,
    // opens the event window and ends the registration state.
    m_kNet.Deliver(protocol::TypeRecommend3109, PayloadBuilder().U16(100).U8(1).Str(L"Cy"));
    EXPECT_EQ(Printed(), std::vector<int>{30494});
    Model::sFRIEND kCy;
    ASSERT_TRUE(m_pRecommend->FindFriend(L"Cy", kCy));
    EXPECT_EQ(kCy.nKind, 1);
    EXPECT_EQ(kCy.aGoalStates, (std::array<uint8_t, 10>{}));
    EXPECT_TRUE(Shown(kEventWindow));
    EXPECT_EQ(m_pRecommend->GetState(), 0);
}

TEST_F(RecommendEventTest, AReachedGoalPrintsItsNoticeSetsTheByteAndNotifies)
{
    Load();
    Info(0, {{1, "Ann", {}}, {2, "Bob", {}}});
    GameEventLog kNone({});

    m_kNet.Deliver(protocol::TypeRecommend3110, PayloadBuilder().U8(1).U16(1).Str(L"Ann"));
    EXPECT_EQ(Printed(), std::vector<int>{30806});
    Printed().clear();
    // The notice depends on kind and goal together: kind 1 with goal 1 prints 30806, kind 2 with
    // goal 3 prints 30809.
    m_kNet.Deliver(protocol::TypeRecommend3110, PayloadBuilder().U8(2).U16(3).Str(L"Bob"));
    EXPECT_EQ(Printed(), std::vector<int>{30809});
    Model::sFRIEND kBob;
    ASSERT_TRUE(m_pRecommend->FindFriend(L"Bob", kBob));
    EXPECT_EQ(kBob.aGoalStates[3], Model::GOAL_READY);

    // A friend has ten state bytes, indices 0 to 9, so goal 10 would fall just past the array. The
    // packet must change nothing, and goal 3 keeps its 1.
    m_kNet.Deliver(protocol::TypeRecommend3110, PayloadBuilder().U8(2).U16(10).Str(L"Bob"));
    ASSERT_TRUE(m_pRecommend->FindFriend(L"Bob", kBob));
    EXPECT_EQ(kBob.aGoalStates, (std::array<uint8_t, 10>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0})) << "goal 10 has no byte";
}

TEST_F(RecommendEventTest, RewardAnswersRenamesAndTheEventsEnd)
{
    Load();
    // Two records share the name on purpose, so the rename below can show which of them it
    // reaches.
    Info(0, {{2, "Bob", {}}, {2, "Bob", {}}});
    m_pRecommend->SelectFriend(L"Bob");
    const struct
    {
        uint8_t nResult;
        std::vector<int> kPrinted;
        uint8_t nState;
    } kCases[] = {{9, {30497}, 0}, {101, {}, 2}, {7, {30491}, 2}};
    // The cases build on one another and their order matters: 9 leaves goal 4 at 0, 101 marks it
    // received with 2, and the later refusal 7 must not take that 2 back.
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.nResult));
        Printed().clear();
        m_kNet.Deliver(protocol::TypeRecommend3111, PayloadBuilder().U8(2).U16(4).U8(c.nResult).Str(L"Bob"));
        EXPECT_EQ(Printed(), c.kPrinted);
        EXPECT_EQ(m_pRecommend->GetFriends()[0].aGoalStates[4], c.nState);
    }

    m_kNet.Deliver(protocol::TypeRecommend3130, PayloadBuilder().U8(2).Str(L"Bob").Str(L"Rob"));
    EXPECT_EQ(m_pRecommend->GetFriends()[0].strName, L"Rob");
    EXPECT_EQ(m_pRecommend->GetFriends()[1].strName, L"Bob") << "only the first record of the name";
    EXPECT_EQ(m_pRecommend->GetSelectedFriend(), L"Rob") << "the selection follows";

    // The non-zero state goes first, while there is still a button and a list that it could
    // wrongly remove.
    m_kNet.Deliver(protocol::TypeRecommend3112, PayloadBuilder().U8(1));
    EXPECT_TRUE(Shown(kButtonWindow)) << "a non-zero state changes nothing";
    m_kNet.Deliver(protocol::TypeRecommend3112, PayloadBuilder().U8(0));
    EXPECT_FALSE(Shown(kButtonWindow));
    EXPECT_TRUE(m_pRecommend->GetFriends().empty());
    EXPECT_FALSE(m_pRecommend->IsInfoReceived());
    EXPECT_TRUE(m_pRecommend->GetGoals(1).empty());
}

// Requests that fail the checks are dropped without a packet: first with no friend selected, then
// with goals 0 and 10 on either side of the valid range. The valid request takes its kind, 2, and
// its name from the selected friend.
TEST_F(RecommendEventTest, ARewardIsAskedOnlyForGoalsOneToNineOfTheSelectedFriend)
{
    Load();
    Info(0, {{2, "Bob", {}}});
    m_pRecommend->RequestReward(3);
    m_kNet.ExpectNothingBeforeMarker(); // nobody selected

    m_pRecommend->SelectFriend(L"Bob");
    m_pRecommend->RequestReward(0);
    m_pRecommend->RequestReward(10);
    m_kNet.ExpectNothingBeforeMarker();
    m_pRecommend->RequestReward(3);
    m_kNet.ExpectNext(protocol::TypeRecommend3111, PayloadBuilder().U8(2).U16(3).Str(L"Bob").Data());
}

// Entering only sends the empty request and waits for the server; leaving clears friends and state
// at once, with no packet delivered.
TEST_F(RecommendEventTest, EnteringTheGameAsksForTheInformationAndLeavingEmptiesTheModel)
{
    Load();
    Info(3, {{1, "Ann", {}}});
    m_pRecommend->OnGameEnter();
    m_kNet.ExpectNext(protocol::TypeRecommend3129, {});
    m_pRecommend->OnGameLeave();
    EXPECT_TRUE(m_pRecommend->GetFriends().empty());
    EXPECT_EQ(m_pRecommend->GetState(), 0);
}

} // namespace
} // namespace test
