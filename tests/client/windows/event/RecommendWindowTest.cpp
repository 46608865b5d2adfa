// The friend recommendation window (109) over the model: the friend lines, the goal lines built once and
// rewritten by position, the reward buttons, a rename, and the registration states that show only the
// naming dialog.
#include "EventTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/ui/cString.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/event/recommend/CRecommendEventButton.h"
#include "client/windows/event/recommend/CRecommendEvent_Contents.h"
#include "client/windows/event/recommend/cRecommendEvent.h"
#include "client/windows/system/cCreateName.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using Model = CRecommendEvent_Contents;

// Loads the goal sheets in SetUp, so each test begins with Info and then, where it needs the
// window, Open.
class RecommendWindowTest : public EventWindowsTest
{
protected:
    void SetUp() override
    {
        EventWindowsTest::SetUp();
        LoadEvents({}, {}, RecommendGoals());
    }

    // Packet 3129: Ann (kind 1, goal 1 ready), Bob (kind 2, goal 2 received), both other entries empty.
    void Info(uint8_t nState)
    {
        // The states are indexed by goal number, so Ann's {0, 1, 0} means goal 1 at state 1, and
        // Bob's {0, 0, 2} means goal 2 at state 2.
        m_kNet.Deliver(protocol::TypeRecommend3129,
                       RecommendInfo(nState, {{1, "Ann", {0, 1, 0}}, {2, "Bob", {0, 0, 2}}}));
    }
    // Opens through the model, the way the program does, and returns null if no window came of it.
    cRecommendEvent* Open()
    {
        m_pRecommend->OpenEvent();
        return cGameInterface::GetWindowSafe<cRecommendEvent>();
    }
    // The friend line of the name under either category.
    static cTreeBoxItem* FriendLine(cRecommendEvent& kWindow, const std::wstring& strName)
    {
        std::list<cTreeBoxItem*> kNodes;
        kWindow.GetTree()->GetAllItem(kNodes);
        for (cTreeBoxItem* pNode : kNodes) {
            // The cast gives null for a node with no data or with data of another type, so such
            // nodes are skipped. The type check then keeps out other lines that might carry the
            // same text.
            const auto* pData = dynamic_cast<const cRecommendEvent::sRecommendData*>(pNode->GetUserData());
            if (pData != nullptr && pData->nType == cRecommendEvent::sRecommendData::TYPE_FRIEND &&
                cRecommendEvent::GetLineText(*pNode) == strName)
                return pNode;
        }
        // Null is a valid answer: the rename test uses it to prove that the old name is gone.
        return nullptr;
    }
    // ASSERT_NE returns only from this helper; the calling test goes on after a missing line, and
    // its own later checks must catch that.
    static void Select(cRecommendEvent& kWindow, cTreeBoxItem* pNode)
    {
        ASSERT_NE(pNode, nullptr);
        kWindow.GetTree()->Click(pNode);
    }
    static std::wstring Text(const wchar_t* szKorean) { return TranslateKorToEng(szKorean); }
};

// Follows the same two goal lines through three contents: Ann's goals, Bob's goals, then Ann's
// goal 2 again. Position 0 is goal 1 and position 1 is goal 2, and a reward button is enabled only
// while its goal is in the ready state.
TEST_F(RecommendWindowTest, TheGoalLinesAreBuiltOnceAndRewrittenByPositionForTheFriendSelected)
{
    Info(0);
    cRecommendEvent* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_FALSE(pWindow->GetGoalRoot()->HasChildren()) << "empty until a friend is selected";

    Select(*pWindow, FriendLine(*pWindow, L"Ann"));
    EXPECT_EQ(m_pRecommend->GetSelectedFriend(), L"Ann");
    ASSERT_EQ(pWindow->GetGoalRoot()->GetChildren().size(), 2u);
    std::wstring strGoal;
    // The expected text comes from GetGoalText with kind, position and friend, so these checks
    // prove which goal a line shows, not how it is worded.
    ASSERT_TRUE(cRecommendEvent::GetGoalText(*m_pRecommend, 1, 1, L"Ann", strGoal));
    EXPECT_EQ(cRecommendEvent::GetLineText(*pWindow->FindGoalLine(1)), strGoal);
    EXPECT_TRUE(cRecommendEvent::GetRewardButton(*pWindow->FindGoalLine(0))->IsEnable()) << "goal 1 is ready";
    EXPECT_FALSE(cRecommendEvent::GetRewardButton(*pWindow->FindGoalLine(1))->IsEnable());

    Select(*pWindow, FriendLine(*pWindow, L"Bob"));
    // Still two: selecting another friend must not append a second pair of lines.
    ASSERT_EQ(pWindow->GetGoalRoot()->GetChildren().size(), 2u) << "the lines are rewritten, not added";
    ASSERT_TRUE(cRecommendEvent::GetGoalText(*m_pRecommend, 2, 0, L"Bob", strGoal));
    EXPECT_EQ(cRecommendEvent::GetLineText(*pWindow->FindGoalLine(0)), strGoal);
    EXPECT_NE(strGoal.find(L"Bob"), std::wstring::npos) << "a kind-2 goal names the friend";
    EXPECT_FALSE(cRecommendEvent::GetRewardButton(*pWindow->FindGoalLine(1))->IsEnable()) << "received";

    // Ann's goal 2 becomes ready while Bob is shown: the line of position 1 shows Ann's goal.
    m_kNet.Deliver(protocol::TypeRecommend3110, PayloadBuilder().U8(1).U16(2).Str(L"Ann"));
    ASSERT_TRUE(cRecommendEvent::GetGoalText(*m_pRecommend, 1, 1, L"Ann", strGoal));
    EXPECT_EQ(cRecommendEvent::GetLineText(*pWindow->FindGoalLine(1)), strGoal);
    EXPECT_TRUE(cRecommendEvent::GetRewardButton(*pWindow->FindGoalLine(1))->IsEnable());
}

TEST_F(RecommendWindowTest, AFormatThatDoesNotMatchIsShownAsItStands)
{
    Info(0);
    std::wstring strGoal;
    ASSERT_TRUE(cRecommendEvent::GetGoalText(*m_pRecommend, 1, 0, L"Ann", strGoal));
    EXPECT_NE(strGoal.find(L"10"), std::wstring::npos) << "the level is formatted in";
    // Position 5 lies beyond the two goals of kind 1, so the call reports false.
    EXPECT_FALSE(cRecommendEvent::GetGoalText(*m_pRecommend, 1, 5, L"Ann", strGoal)) << "no such goal";
}

// The window is already open when the rename arrives, so the existing line has to change its text.
// Selecting it then looks the friend up by the name on the line; if line and model disagreed, no
// goal lines would be built.
TEST_F(RecommendWindowTest, ARenamedFriendsLineShowsTheNewNameAndSelectingItShowsItsGoals)
{
    Info(0);
    cRecommendEvent* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    m_kNet.Deliver(protocol::TypeRecommend3130, PayloadBuilder().U8(2).Str(L"Bob").Str(L"Rob"));
    EXPECT_EQ(FriendLine(*pWindow, L"Bob"), nullptr);
    cTreeBoxItem* pRob = FriendLine(*pWindow, L"Rob");
    Select(*pWindow, pRob);
    EXPECT_EQ(m_pRecommend->GetSelectedFriend(), L"Rob");
    ASSERT_EQ(pWindow->GetGoalRoot()->GetChildren().size(), 2u) << "the renamed friend's goals are found";
    std::wstring strGoal;
    cRecommendEvent::GetGoalText(*m_pRecommend, 2, 0, L"Rob", strGoal);
    EXPECT_EQ(cRecommendEvent::GetLineText(*pWindow->FindGoalLine(0)), strGoal);
}

TEST_F(RecommendWindowTest, OnlyAReadyRewardButtonAsksAndThenDisablesItself)
{
    Info(0);
    cRecommendEvent* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    Select(*pWindow, FriendLine(*pWindow, L"Ann"));
    // Fires the tree's button event directly instead of moving the mouse, so the event reaches the
    // window even for a disabled button and the window itself has to refuse it.
    auto Press = [&](int nPosition) {
        cString* pLine = pWindow->FindGoalLine(nPosition)->GetItem();
        pWindow->GetTree()->FireUIEvent(cTreeBox::EVENT_BUTTON, pLine->FindElementByType(cString::BUTTON));
    };
    Press(1); // in progress: disabled
    m_kNet.ExpectNothingBeforeMarker();
    Press(0);
    // For a friend of kind 1 the request holds only the kind and the goal number; the friend's
    // name is not part of it.
    m_kNet.ExpectNext(protocol::TypeRecommend3111, PayloadBuilder().U8(1).U16(1).Data());
    EXPECT_FALSE(cRecommendEvent::GetRewardButton(*pWindow->FindGoalLine(0))->IsEnable());
    // No answer has been delivered yet, so it is the button's own disabling after the first press
    // that keeps a second request from going out.
    Press(0);
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(RecommendWindowTest, TheButtonAtTheLowerRightOpensTheEvent)
{
    Info(0);
    auto* pButton = cGameInterface::GetShownWindowSafe<CRecommendEventButton>();
    ASSERT_NE(pButton, nullptr);
    const CsPoint kRoot = pButton->GetRootClient();
    EXPECT_EQ(kRoot.x, CRecommendEventButton::kDesignX);
    // A point 20 pixels inside the button's corner, measured from its root position.
    const CsPoint kOn{kRoot.x + 20, kRoot.y + 20};
    // A click needs all three states in this order, each followed by an update, so that the button
    // sees the pointer arrive, press and release.
    for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        Mouse(kOn, nState);
        pButton->Update_ForMouse();
    }
    EXPECT_TRUE(Shown(WT_RECOMMEND_EVENT));
    // False means the key was not consumed and can go on to another window.
    EXPECT_FALSE(pButton->OnEscape()) << "Esc passes the button by";
}

// State 3 makes the opened event show the naming dialog, which is identified by its purpose and
// sub-number together.
TEST_F(RecommendWindowTest, WhileRegisteringTheEventShowsTheNamingDialog)
{
    Info(3);
    cRecommendEvent* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(cCreateName::IsInstanceOf(Model::kNamingPurpose, Model::kNamingSubID));
    // No value is checked here; the call proves that drawing works in this state.
    pWindow->Render(); // draws the dialog only
    // Leaving the game must also remove the dialog, or it would outlive the registration it
    // belongs to.
    m_pRecommend->OnGameLeave();
    EXPECT_FALSE(cCreateName::IsInstanceOf(Model::kNamingPurpose, Model::kNamingSubID)) << "leaving deletes it";
}

} // namespace
} // namespace test
