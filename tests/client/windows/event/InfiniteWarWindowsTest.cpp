// The infinite war's stage pop-ups over the stage model: the texts they compose, the stage list, the
// buttons a member may not press, the range close, Esc, and the countdown's figures and banner.
#include "InfiniteWarTestSupport.h"

#include "client/shell/event/ContentsStream.h"
#include "client/ui/cButton.h"
#include "client/windows/event/infinitewar/CInfiniteWarAllClearWindow.h"
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"
#include "client/windows/event/infinitewar/CInfiniteWarGiveupWindow.h"
#include "client/windows/event/infinitewar/CInfiniteWarNextStagedWindow.h"
#include "client/windows/event/infinitewar/CInfiniteWarStartTimerWindow.h"
#include "client/windows/event/infinitewar/CInfiniteWarStartWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace test {
namespace {

using Model = CInfiniteWarContents;
using Start = CInfiniteWarStartWindow;
using Timer = CInfiniteWarStartTimerWindow;

class InfiniteWarWindowsTest : public InfiniteWarTest
{
protected:
    // Opens the window by its type without going through a model event, so a test fires the
    // results the text depends on beforehand. Gives nullptr if the window made for that type is
    // not a T.
    template <class T> T* Open()
    {
        return dynamic_cast<T*>(g_pGameIF->OpenWindow(T::kWindowType, 0, 0, false));
    }
    // Goes through the talk event, as a click on the NPC would, so that the model knows its target
    // NPC before the window builds its rows. The window is then looked up by type, because the
    // model opens it.
    Start* OpenStart(CNpc& kNpc)
    {
        Fire(Model::EVENT_TALK_START, &kNpc);
        return dynamic_cast<Start*>(Window(Start::kWindowType));
    }
};

// --- the confirmation pop-ups ---

TEST_F(InfiniteWarWindowsTest, TheGiveUpMessageTellsTheLargestPointsAndTheMapBack)
{
    LoadWar();
    StageResult(1, kGorgon, 65535); // 4125's largest
    auto* pWindow = Open<CInfiniteWarGiveupWindow>();
    ASSERT_NE(pWindow, nullptr);
    // The points are grouped by thousands, and the map name is found by way of the loaded war map,
    // 11, which points to map 10.
    EXPECT_EQ(pWindow->GetMessageText(), L"You keep 65,535 points and return to Harbor Town.");
    EXPECT_EQ(pWindow->GetWindowName(), "InfiniteWarGiveupWindow");
}

TEST_F(InfiniteWarWindowsTest, TheNextStageMessageGroupsASevenFigureWinPoint)
{
    // The result for stage 1 makes stage 2 the next one, so the message has to take its win and
    // lose points from the second row, not the first.
    LoadWar({{kWarNpc, 1, 100, 10}, {kWarNpc, 2, 1234567, 2345}});
    StageResult(1, kGorgon, 1000);
    auto* pWindow = Open<CInfiniteWarNextStagedWindow>();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetMessageText(), L"Stage 1 done: 1,000. Next: +1,234,567 / -2,345");
    EXPECT_EQ(pWindow->GetWindowName(), "InfiniteWarNextStageWindow");
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(pWindow->GetButtons()[i]->IsEnable()) << i;
}

TEST_F(InfiniteWarWindowsTest, AMemberReadsTheMemberTextAndCannotPressTheNextStageButtons)
{
    LoadWar();
    // Set before the result and the window, so that both the text and the button states are made
    // for a member.
    m_pParty->bInParty = true;
    StageResult(1, kGorgon, 10);
    auto* pWindow = Open<CInfiniteWarNextStagedWindow>();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetMessageText(), L"Wait for the leader (10)");
    ASSERT_EQ(pWindow->GetButtons().size(), 3u);
    EXPECT_FALSE(pWindow->GetButtons()[0]->IsEnable());
    EXPECT_FALSE(pWindow->GetButtons()[1]->IsEnable());
    // A press on a disabled button must do nothing: no request goes out and the window stays open.
    pWindow->PressButton(0);
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_TRUE(Shown(170));
}

TEST_F(InfiniteWarWindowsTest, TheAllClearLeaveButtonEndsTheWar)
{
    LoadWar({{kWarNpc, 1, 10, 1}});
    // The all-clear flag is passed explicitly; the helper does not work it out from the stage
    // list, even though stage 1 is the last one here.
    StageResult(1, kGorgon, 4321, kWarNpc, true);
    auto* pWindow = Open<CInfiniteWarAllClearWindow>();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetMessageText(), L"All clear: 4,321, back to Harbor Town");
    pWindow->PressButton(0);
    // The request carries just the NPC's ID, 90101, as its payload. The window closes without
    // waiting for an answer.
    m_kNet.ExpectNext(4127, PayloadBuilder().U32(kWarNpc).Data());
    EXPECT_FALSE(Shown(171));
}

TEST_F(InfiniteWarWindowsTest, AClickOnTheGiveUpCancelClosesIt)
{
    LoadWar();
    Fire(Model::EVENT_TALK_GIVEUP, &m_kWarNpc);
    auto* pWindow = dynamic_cast<CInfiniteWarGiveupWindow*>(Window(168));
    ASSERT_NE(pWindow, nullptr);
    // Ten pixels in from the button's position puts the cursor inside the button instead of on its
    // corner.
    const CsPoint kCancel = pWindow->GetButtons()[1]->GetClient();
    const CsPoint kAt{kCancel.x + 10, kCancel.y + 10};
    // A click is a sequence: hover, press, release. Each state gets its own mouse update, so the
    // button sees the changes one at a time.
    for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        Mouse(kAt, nState);
        pWindow->Update_ForMouse();
    }
    EXPECT_FALSE(Shown(168));
    // Cancelling is purely local; the server must not hear of it.
    m_kNet.ExpectNothingBeforeMarker();
}

// --- the start window ---

TEST_F(InfiniteWarWindowsTest, TheStageListShowsEachStageWithTheGlowOnTheNextOnly)
{
    // The rows cover the combinations of points: both, lose only, neither, and a win of seven
    // figures to check the grouping.
    LoadWar({{kWarNpc, 1, 100, 10}, {kWarNpc, 2, 0, 20}, {kWarNpc, 3, 0, 0}, {kWarNpc, 4, 1234567, 40}});
    StageResult(1, kGorgon, 50);
    Start* pWindow = OpenStart(m_kWarNpc);
    ASSERT_NE(pWindow, nullptr);
    const auto& kRows = pWindow->GetRows();
    ASSERT_EQ(kRows.size(), 4u);
    // The path runs through three tables: monster 5001 has model 7701, whose file Gorgon.nif gives
    // GorgonL.tga.
    EXPECT_EQ(kRows.at(1).strPortrait, "Data\\Monster\\Gorgon\\GorgonL.tga");
    EXPECT_STREQ(kRows.at(1).pName->m_kText.GetInfo().GetText(), L"Gorgon");
    // Stage 2 has no result yet, so its monster stays hidden behind a placeholder name and
    // portrait.
    EXPECT_STREQ(kRows.at(2).pName->m_kText.GetInfo().GetText(), L"???");
    EXPECT_EQ(kRows.at(2).strPortrait, "Data\\Interface\\InfiniteMatch\\Infinite_Match_secret.tga");
    EXPECT_NE(kRows.at(1).pWin, nullptr);
    EXPECT_EQ(kRows.at(2).pWin, nullptr) << "a stage winning nothing has no win text";
    EXPECT_NE(kRows.at(2).pLose, nullptr);
    EXPECT_EQ(kRows.at(3).pWin, nullptr);
    EXPECT_EQ(kRows.at(3).pLose, nullptr);
    EXPECT_STREQ(kRows.at(4).pWin->m_kText.GetInfo().GetText(), L"+1,234,567");
    // Stage 1 is done, so stage 2 is next and the only row that glows; stages 3 and 4 must wait.
    for (const auto& [nStage, kRow] : kRows)
        EXPECT_EQ(kRow.pGlow->IsVisible(), nStage == 2) << nStage;
    EXPECT_EQ(pWindow->GetPointsText(), L"50");
    EXPECT_TRUE(pWindow->GetButton(Start::BUTTON_START)->IsEnable());
    EXPECT_TRUE(pWindow->GetButton(Start::BUTTON_GIVEUP)->IsEnable());

    // The window is still open here, so this checks that a new result reaches it without
    // reopening.
    StageResult(2, kWisp, 60000);
    EXPECT_EQ(pWindow->GetPointsText(), L"60,000") << "the points follow IWN_POINTS";
    // StageResult cannot carry more than 65535 points, so the larger total is written to a stream
    // and handed to the window directly.
    ContentsStream kSevenFigures;
    kSevenFigures.WriteInt(2000000);
    pWindow->Notify(Model::IWN_POINTS, kSevenFigures);
    EXPECT_EQ(pWindow->GetPointsText(), L"2,000,000");
}

TEST_F(InfiniteWarWindowsTest, WithEveryStageRevealedOrAsAMemberTheStartButtonsAreDisabled)
{
    // Two stages and a result for both leave no next stage, which is what disables the buttons in
    // the first half.
    LoadWar({{kWarNpc, 1, 10, 1}, {kWarNpc, 2, 20, 2}});
    StageResult(1, kGorgon, 10);
    StageResult(2, kWisp, 20);
    Start* pWindow = OpenStart(m_kWarNpc);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_FALSE(pWindow->GetButton(Start::BUTTON_START)->IsEnable());
    EXPECT_FALSE(pWindow->GetButton(Start::BUTTON_GIVEUP)->IsEnable());
    for (const auto& kEntry : pWindow->GetRows())
        EXPECT_FALSE(kEntry.second.pGlow->IsVisible()) << "no next stage";
    pWindow->PressButton(Start::BUTTON_START);
    m_kNet.ExpectNothingBeforeMarker();

    // Closing the window and clearing the results brings back a next stage. Without the reset, the
    // revealed stages alone would keep the button disabled and the check on the member would prove
    // nothing.
    m_pWar->ShowStartWindow(false);
    m_pWar->ResetWar();
    m_pParty->bInParty = true;
    pWindow = OpenStart(m_kWarNpc);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_FALSE(pWindow->GetButton(Start::BUTTON_START)->IsEnable());
}

TEST_F(InfiniteWarWindowsTest, TheStartButtonSendsTheStart)
{
    LoadWar();
    Start* pWindow = OpenStart(m_kWarNpc);
    ASSERT_NE(pWindow, nullptr);
    // No stage result is needed first: a fresh war can be started at once, and the request carries
    // the NPC's ID.
    pWindow->PressButton(Start::BUTTON_START);
    m_kNet.ExpectNext(4126, PayloadBuilder().U32(kWarNpc).Data());
    EXPECT_FALSE(Shown(167));
}

// --- range and Esc ---

TEST_F(InfiniteWarWindowsTest, WalkingAwayFromTheNpcClosesTheStartAndGiveUpWindows)
{
    LoadWar();
    for (const int nType : {167, 168}) {
        Fire(nType == 167 ? Model::EVENT_TALK_START : Model::EVENT_TALK_GIVEUP, &m_kWarNpc);
        cBaseWindow* pWindow = Window(nType);
        ASSERT_NE(pWindow, nullptr) << nType;
        float fElapsed = 0.016f;
        // The two positions enclose the range limit: at 499 units the window stays, at 501 it
        // closes. The distance is checked in the window's Update, so moving the tamer has no
        // effect until that is called.
        m_pCharacters->kMyTamerPos = NiPoint3(499.0f, 0.0f, 0.0f);
        pWindow->Update(&fElapsed);
        EXPECT_TRUE(Shown(nType)) << nType;
        m_pCharacters->kMyTamerPos = NiPoint3(501.0f, 0.0f, 0.0f);
        pWindow->Update(&fElapsed);
        EXPECT_FALSE(Shown(nType)) << nType;
        // Back to the origin, so the next window of the loop opens within range.
        m_pCharacters->kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
        // Closing the stage list forgets the NPC; the give-up window keeps it for its request.
        EXPECT_EQ(m_pWar->GetTargetNpc(), nType == 167 ? nullptr : &m_kWarNpc) << nType;
    }
}

TEST_F(InfiniteWarWindowsTest, EscClosesTheStartGiveUpAndAllClearWindowsOnly)
{
    LoadWar();
    struct Case
    {
        int nType;
        bool bHandled;
    };
    for (const Case& kCase : {Case{167, true}, Case{168, true}, Case{171, true}, Case{170, false}, Case{172, false}}) {
        // The stage list is opened by the talk event, which gives the model its NPC; the other
        // windows are opened by type.
        if (kCase.nType == 167)
            Fire(Model::EVENT_TALK_START, &m_kWarNpc);
        else
            g_pGameIF->OpenWindow(kCase.nType, 0, 0, false);
        cBaseWindow* pWindow = Window(kCase.nType);
        ASSERT_NE(pWindow, nullptr) << kCase.nType;
        // The return value tells whether the window used the key. The two that do not, 170 and
        // 172, must also stay open.
        EXPECT_EQ(pWindow->OnEscape(), kCase.bHandled) << kCase.nType;
        EXPECT_EQ(Shown(kCase.nType), !kCase.bHandled) << kCase.nType;
    }
}

// --- the countdown ---

struct FigureCase
{
    // The expected figures are the whole seconds, split into tens and units.
    float fSeconds;
    int nTens;
    int nUnits;
};

// Needs none of the world set-up, because CountdownFigures is static and depends on its argument
// alone.
class InfiniteWarFigureTest : public testing::TestWithParam<FigureCase>
{
};

TEST_P(InfiniteWarFigureTest, TheCountdownShowsTwoFiguresWithinTheSheet)
{
    const auto [nTens, nUnits] = Timer::CountdownFigures(GetParam().fSeconds);
    EXPECT_EQ(nTens, GetParam().nTens);
    EXPECT_EQ(nUnits, GetParam().nUnits);
}

// Fractions are cut, not rounded: 12.7 shows 12 and 9.99 shows 09. Values above 99 stop at 99, and
// negative ones show 00. NaN and infinity also give 00, so infinity is not treated as a large
// number.
INSTANTIATE_TEST_SUITE_P(Figures, InfiniteWarFigureTest,
                         testing::Values(FigureCase{12.7f, 1, 2}, FigureCase{9.99f, 0, 9}, FigureCase{150.0f, 9, 9},
                                         FigureCase{99.5f, 9, 9}, FigureCase{0.4f, 0, 0}, FigureCase{-3.0f, 0, 0},
                                         FigureCase{std::numeric_limits<float>::quiet_NaN(), 0, 0},
                                         FigureCase{std::numeric_limits<float>::infinity(), 0, 0}));

TEST(InfiniteWarFigureCell, AFigureIsItsCellOfTheFiveByTwoSheet)
{
    // The sheet has five columns and two rows, so a cell is 0.2 wide and 0.5 high. Figure 7 is in
    // column 7 % 5 = 2 and row 7 / 5 = 1, giving left 0.4 and top 0.5; figure 2 shares the column
    // but lies in the upper row.
    const Timer::sCELL kSeven = Timer::FigureCell(7);
    EXPECT_FLOAT_EQ(kSeven.fLeft, 0.4f);
    EXPECT_FLOAT_EQ(kSeven.fRight, 0.6f);
    EXPECT_FLOAT_EQ(kSeven.fTop, 0.5f);
    EXPECT_FLOAT_EQ(kSeven.fBottom, 1.0f);
    const Timer::sCELL kTwo = Timer::FigureCell(2);
    EXPECT_FLOAT_EQ(kTwo.fLeft, 0.4f);
    EXPECT_FLOAT_EQ(kTwo.fTop, 0.0f);
    EXPECT_FLOAT_EQ(kTwo.fBottom, 0.5f);
}

TEST_F(InfiniteWarWindowsTest, AfterTheCountdownTheBannerShowsForThreeSecondsThenTheWindowCloses)
{
    LoadWar();
    StartResult(2500);
    auto* pTimer = dynamic_cast<Timer*>(Window(172));
    ASSERT_NE(pTimer, nullptr);
    EXPECT_EQ(pTimer->GetState(), Timer::STATE_COUNTING);
    EXPECT_FLOAT_EQ(pTimer->GetRemain(), 2.5f);
    EXPECT_EQ(pTimer->Update_ForMouse(), 0);
    // Two steps of 1.5 seconds: the first leaves 1.0 of the 2.5, the second passes zero and turns
    // the countdown into the banner.
    float fElapsed = 1.5f;
    pTimer->Update(&fElapsed);
    EXPECT_EQ(pTimer->GetState(), Timer::STATE_COUNTING);
    EXPECT_FALSE(pTimer->IsBannerShown());
    pTimer->Update(&fElapsed);
    EXPECT_EQ(pTimer->GetState(), Timer::STATE_BANNER);
    EXPECT_TRUE(pTimer->IsBannerShown());
    // The banner's three seconds start afresh: the 0.5 by which the countdown overshot is not
    // taken off, or 2.9 would already close the window. The further 0.2 brings it to 3.1 and
    // closes it.
    fElapsed = 2.9f;
    pTimer->Update(&fElapsed);
    EXPECT_TRUE(Shown(172));
    fElapsed = 0.2f;
    pTimer->Update(&fElapsed);
    EXPECT_FALSE(Shown(172));
}

} // namespace
} // namespace test
