// The help window: its title list, the body's elements, links, scrolling and the media player; the help
// button's glow and its click.
#include "HelpEventTestSupport.h"

#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/hud/cHelpText.h"
#include "client/windows/hud/cHelpTextBtn.h"
#include "engine/main/scene/NiAlphaProperty.h"

#include <gtest/gtest.h>

namespace {

using test::HelpBlock;
using test::HelpImage;
using test::HelpPiece;
using test::HelpRecord;

// Clicks through the help window and its button with a simulated cursor and checks the selected
// title, the page in the body and the scroll position. The fixture loads two topics, 10 and 20,
// and opens the window with nothing selected. Selecting a title fills the body with that topic's
// pictures and text blocks, and a link in the text can change both the topic and the scroll
// position. Points are given relative to the window or the body and moved to the screen by kWinX
// and kWinY. The last tests cover the button's glow and the way it opens the window.
constexpr int kPress = CCursor::PRIMARY_DOWN;
constexpr int kRelease = CCursor::PRIMARY_UP;
constexpr int kWinX = cHelpText::kX, kWinY = cHelpText::kY;

class cHelpTextTest : public test::HelpEventTest {
protected:
    void SetUp() override
    {
        HelpEventTest::SetUp();
        if (HasFatalFailure())
            return;
        // Three lines, each 20 pixels high with gaps of 10. kLink leads to topic 20 at scroll 7,
        // and kLost to topic 999, which no record has. kPlain also names topic 20, but its kind is
        // 0, so a click that does nothing there shows that the kind decides.
        HelpPiece kLink{L"다음", 1, 20, 7, {0, 0, 100, 20}};
        HelpPiece kLost{L"없음", 1, 999, 3, {0, 30, 100, 50}};
        HelpPiece kPlain{L"글", 0, 20, 9, {0, 60, 100, 80}};
        LoadHelp({
            HelpRecord{10, L"처음", 40, {HelpBlock{5, 6, {kLink, kLost, kPlain}}}, {HelpImage{0, 0, 200, 30, 30, "Help\\a.tga"}}},
            HelpRecord{20, L"둘째", 50, {HelpBlock{0, 0, {HelpPiece{L"본문"}}}}, {HelpImage{1, 10, 10, 80, 60, ""}}},
        });
        // A fatal failure inside LoadHelp only returns from LoadHelp, so it is checked before the
        // window is opened on missing records.
        if (HasFatalFailure())
            return;
        m_pHelp = static_cast<cHelpText*>(g_pGameIF->OpenWindow(cHelpText::kWindowType));
        ASSERT_NE(m_pHelp, nullptr);
    }

    // A press at a point of the window (its own frame); the window's mouse answer.
    int PressAt(int px, int py)
    {
        Mouse(kWinX + px, kWinY + py, kPress);
        return m_pHelp->Update_ForMouse();
    }
    // Hover, press and release on a button at a screen point, the window's mouse pass each time.
    void Click(cBaseWindow& kWindow, int x, int y)
    {
        // The window gets a mouse pass after each state, because a button has to see the hover,
        // the press and the release one by one.
        for (int nState : {static_cast<int>(CCursor::NONE), kPress, kRelease}) {
            Mouse(x, y, nState);
            kWindow.Update_ForMouse();
        }
    }
    // A title entry's row: the column's point 20 pixels in, 5 below the row's top.
    int PressTitle(int nRow) { return PressAt(20, 41 + 20 * nRow + 5); }

    cHelpText* m_pHelp = nullptr;
};

TEST_F(cHelpTextTest, AClickBelowTheLastTitleSelectsNothingAndIsTaken)
{
    ASSERT_EQ(m_pHelp->GetTitles().GetCount(), 2);
    // With two titles, row 2 is the first empty place below them.
    EXPECT_NE(PressTitle(2), 0) << "the click is taken";
    EXPECT_EQ(m_pHelp->GetTitles().GetSelected(), cHelpText_Title::kNone);
    EXPECT_EQ(m_pHelp->GetBody().GetPage(), nullptr);

    EXPECT_NE(PressTitle(1), 0);
    EXPECT_EQ(m_pHelp->GetTitles().GetSelected(), 1);
    ASSERT_NE(m_pHelp->GetBody().GetPage(), nullptr);
    // The same address, not just equal content: the body refers to the page inside the loaded
    // record, so that record has to outlive the selection.
    EXPECT_EQ(m_pHelp->GetBody().GetPage(), &g_pHelp->GetHelpList()[1]->kPage);
}

TEST_F(cHelpTextTest, TheBodyHoldsThePicturesThenTheTextBlocksInADoublingArray)
{
    PressTitle(0);
    const cHelpText_Body& kBody = m_pHelp->GetBody();
    ASSERT_EQ(kBody.GetElementCount(), 2);
    EXPECT_EQ(kBody.GetElementCapacity(), 2) << "one slot, doubled once";
    // Elements are kept by their base type; the cast shows that the picture comes before the text.
    const auto* pImage = dynamic_cast<const cHelpText_Body::sBODY_IMAGE*>(kBody.GetElement(0));
    ASSERT_NE(pImage, nullptr);
    ASSERT_NE(pImage->pSprite, nullptr) << "a picture has its sprite";
    EXPECT_EQ(pImage->pSprite->GetSize().x, 30);
    const auto* pText = dynamic_cast<const cHelpText_Body::sBODY_STR*>(kBody.GetElement(1));
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->kLines.GetSize(), 3) << "one parsed line per text line";

    PressTitle(1);
    const auto* pVideo = dynamic_cast<const cHelpText_Body::sBODY_IMAGE*>(kBody.GetElement(0));
    ASSERT_NE(pVideo, nullptr);
    EXPECT_TRUE(pVideo->IsVideo());
    EXPECT_EQ(pVideo->pSprite, nullptr) << "a video has no sprite of its own";
    EXPECT_EQ(kBody.GetScrollBar()->GetMaxPos(), 50) << "the range ends at the height plus the page";
}

TEST_F(cHelpTextTest, ClickingTheSelectedTitleAgainKeepsTheBody)
{
    PressTitle(0);
    // Only the address is kept for the comparison. A body that was cleared and filled again would
    // normally hold new objects.
    const cHelpText_Body::sBODY_BASE* pFirst = m_pHelp->GetBody().GetElement(0);
    // A scroll position other than 0, since a rebuilt body would start at the top again.
    m_pHelp->SetScrollPos(4);
    PressTitle(0);
    EXPECT_EQ(m_pHelp->GetBody().GetElement(0), pFirst)
        << "the element objects stay: the body is not cleared, so nothing stops the media player";
    EXPECT_EQ(m_pHelp->GetBody().GetScrollPos(), 4);
}

// The media player is the sound manager's, which plays no video in this game: what shows is the body
// cleared where the player is stopped, and the frame pumping it with or without a sound manager.
TEST_F(cHelpTextTest, SwitchingTopicsStopsTheMediaPlayerAndUpdatesPumpIt)
{
    PressTitle(0);
    PressTitle(1);
    const auto* pVideo = dynamic_cast<const cHelpText_Body::sBODY_IMAGE*>(m_pHelp->GetBody().GetElement(0));
    ASSERT_NE(pVideo, nullptr) << "the old page was cleared for the video's";
    EXPECT_TRUE(pVideo->IsVideo());
    // This first step runs before CSoundMgr::Create, so the update has to manage without a sound
    // manager; the second step runs with one.
    Step(*m_pHelp, 0.016f);
    CSoundMgr::Create();
    Step(*m_pHelp, 0.016f);
    EXPECT_FALSE(g_pSoundMgr->IsMoviePlaying()) << "no video plays";
    // Closed while the sound manager still exists, because clearing the body stops the player that
    // belongs to it.
    m_pHelp->Close(false);
    CSoundMgr::Destroy();
    EXPECT_EQ(m_pHelp->GetBody().GetElementCount(), 0) << "closing clears the body, stopping the player too";
    EXPECT_EQ(m_pHelp->GetBody().GetPage(), nullptr);
}

TEST_F(cHelpTextTest, ALinkSelectsItsTopicAndScrollAnUnknownOneOnlyScrolls)
{
    PressTitle(0);
    // The block stands at (5, 6) in the body; the body at (105, 40) in the window.
    EXPECT_NE(PressAt(105 + 5 + 10, 40 + 6 + 10), 0);
    EXPECT_EQ(m_pHelp->GetTitles().GetSelected(), 1);
    EXPECT_EQ(m_pHelp->GetBody().GetPage(), &g_pHelp->GetHelpList()[1]->kPage);
    // The link applies its scroll after the topic change, which by itself would leave the body at
    // the top.
    EXPECT_EQ(m_pHelp->GetBody().GetScrollPos(), 7);

    PressTitle(0);
    ASSERT_EQ(m_pHelp->GetBody().GetScrollPos(), 0) << "a new topic starts at the top";
    // 35 pixels down the block falls within the second line, which spans 30 to 50.
    EXPECT_NE(PressAt(105 + 5 + 10, 40 + 6 + 35), 0) << "the unknown target's line";
    EXPECT_EQ(m_pHelp->GetTitles().GetSelected(), 0) << "the selection stays";
    EXPECT_EQ(m_pHelp->GetBody().GetScrollPos(), 3) << "the scroll is applied";

    // Scrolled by one step, every line stands 15 pixels higher.
    PressTitle(1);
    // Title 0 was already selected, and pressing it again would keep the scroll of 3. Going
    // through title 1 first makes the body start at the top.
    PressTitle(0);
    m_pHelp->SetScrollPos(1);
    // The point is 20 pixels down the block, 10 above the second line's unscrolled place. It hits
    // only if the click test allows for the scroll.
    EXPECT_NE(PressAt(105 + 5 + 10, 40 + 6 + 35 - 15), 0);
    EXPECT_EQ(m_pHelp->GetBody().GetScrollPos(), 3);
}

TEST_F(cHelpTextTest, ALineThatIsNoLinkAndAVideoOnlyTakeOrPassTheClick)
{
    PressTitle(0);
    // 65 pixels down the block is inside kPlain, whose target of 20 and scroll of 9 must both be
    // ignored.
    PressAt(105 + 5 + 10, 40 + 6 + 65);
    EXPECT_EQ(m_pHelp->GetTitles().GetSelected(), 0) << "a plain line leads nowhere";
    EXPECT_EQ(m_pHelp->GetBody().GetScrollPos(), 0);

    PressTitle(1);
    m_pHelp->SetScrollPos(0);
    PressAt(105 + 20, 40 + 20);  // inside the video's place
    EXPECT_EQ(m_pHelp->GetTitles().GetSelected(), 1);
    EXPECT_EQ(m_pHelp->GetBody().GetScrollPos(), 0);
}

TEST_F(cHelpTextTest, TheUpButtonAnswersOnlyWhileTheBodyIsScrolled)
{
    PressTitle(1);
    cButton* pUp = m_pHelp->GetBody().GetUpButton();
    ASSERT_NE(pUp, nullptr);
    // A point 10 pixels inside the up button, which stands at (310, 440) in the window.
    const int x = kWinX + 310 + 10, y = kWinY + 440 + 10;
    Click(*m_pHelp, x, y);
    EXPECT_EQ(m_pHelp->GetBody().GetScrollPos(), 0);
    EXPECT_FALSE(pUp->IsPressed()) << "not scrolled: the button takes no press";

    m_pHelp->SetScrollPos(5);
    // Makes sure the body really is scrolled; otherwise the check after the click would pass
    // without the button doing anything.
    ASSERT_EQ(m_pHelp->GetBody().GetScrollPos(), 5);
    Click(*m_pHelp, x, y);
    EXPECT_EQ(m_pHelp->GetBody().GetScrollPos(), 0) << "the click scrolls to the top";
}

TEST_F(cHelpTextTest, EscapeClosesTheWindow)
{
    EXPECT_TRUE(m_pHelp->OnEscape());
    EXPECT_FALSE(m_pHelp->IsShowWindow());
}

TEST_F(cHelpTextTest, TheButtonsGlowRisesInASecondFallsInHalfAndRepeats)
{
    auto* pButton = static_cast<cHelpTextBtn*>(g_pGameIF->OpenWindow(cHelpTextBtn::kWindowType));
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->GetRootClient(), (CsPoint{492, 489}));
    const auto* pAlpha =
        static_cast<const NiAlphaProperty*>(pButton->GetGlow()->GetScreen()->GetPropertyByType(NiProperty::TYPE_ALPHA));
    ASSERT_NE(pAlpha, nullptr);
    // The glow may set no alpha flags outside its own mask.
    EXPECT_EQ(pAlpha->GetFlags() & ~cHelpTextBtn::kGlowFlagMask, 0);
    struct sSTEP
    {
        float fSeconds, fAlpha;
        bool bRising;
    };
    // The glow peaks at 0.25, rising by 0.25 per second and falling by 0.5. The steps build on one
    // another, so their order matters: the direction turns in the very step that reaches 0.25 or
    // 0.
    const sSTEP kSteps[] = {
        {0.5f, 0.125f, true}, {0.5f, 0.25f, false}, {0.25f, 0.125f, false},
        {0.25f, 0.0f, true},  {1.0f, 0.25f, false}, {0.5f, 0.0f, true},
    };
    for (const sSTEP& kStep : kSteps) {
        Step(*pButton, kStep.fSeconds);
        EXPECT_FLOAT_EQ(pButton->GetGlowAlpha(), kStep.fAlpha);
        EXPECT_EQ(pButton->IsRising(), kStep.bRising);
        // The colour the sprite is drawn with must follow the computed value.
        EXPECT_FLOAT_EQ(pButton->GetGlow()->GetColor().a, kStep.fAlpha);
    }
}

TEST_F(cHelpTextTest, TheButtonsClickOpensTheHelpOnItsTopicAndScrollAndClosesIt)
{
    // SetUp left the help window open; it is closed so that only the button's click can show it
    // again.
    m_pHelp->Close(false);
    auto* pButton = static_cast<cHelpTextBtn*>(g_pGameIF->OpenWindow(cHelpTextBtn::kWindowType));
    ASSERT_NE(pButton, nullptr);
    // Topic 20 is the second record, hence title index 1 below.
    pButton->SetHelpTarget(20, 4);
    Click(*pButton, 492 + 20, 489 + 20);
    EXPECT_FALSE(pButton->IsShowWindow()) << "the button closed itself";
    // Looked up again by its type, since the click may have opened another window object than
    // m_pHelp.
    auto* pHelp = static_cast<cHelpText*>(g_pGameIF->GetWindow(cHelpText::kWindowType));
    ASSERT_NE(pHelp, nullptr);
    ASSERT_TRUE(pHelp->IsShowWindow());
    EXPECT_EQ(pHelp->GetTitles().GetSelected(), 1);
    EXPECT_EQ(pHelp->GetBody().GetScrollPos(), 4);
}

TEST_F(cHelpTextTest, AButtonTopicNoRecordHasKeepsTheSelectionButScrolls)
{
    PressTitle(0);
    m_pHelp->SelectTopic(999);
    // Topic and scroll are set by separate calls, so a failed selection does not hold back the
    // scroll, which then applies to the page already shown.
    m_pHelp->SetScrollPos(2);
    EXPECT_EQ(m_pHelp->GetTitles().GetSelected(), 0);
    EXPECT_EQ(m_pHelp->GetBody().GetScrollPos(), 2);
}

} // namespace
