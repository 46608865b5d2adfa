// The main bar: the buttons' actions in the mouse order, the disabled seal master, the menus beside
// their buttons and the tooltips.
#include "HudFramesTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/cMainBar.h"
#include "client/windows/common/cTooltip.h"
#include "support/windows/WindowsTestSupport.h"

#include <cstdint>

namespace test {
namespace {

class cMainBarTest : public HudFramesTest {
protected:
    void SetUp() override
    {
        HudFramesTest::SetUp();
        m_pBar = static_cast<cMainBar*>(Open(cMainBar::kWindowType));
        ASSERT_NE(m_pBar, nullptr);
        m_pData->GetInven().SetOpenSlotCount(63);  // three bag pages
    }

    // The middle of a button on the screen.
    CsPoint At(int nButton) const
    {
        // GetClient gives screen coordinates, so the window's corner is not added again; 13 pixels
        // each way lead from the button's corner into it.
        const cButton* pButton = m_pBar->GetButton(nButton);
        return {pButton->GetClient().x + 13, pButton->GetClient().y + 13};
    }
    void ClickButton(int nButton) { Click(*m_pBar, At(nButton)); }
    bool Shown(int nType, int nSub = 0) const { return g_pGameIF->IsShowWindow(nType, nSub); }

    cMainBar* m_pBar = nullptr;
};

TEST_F(cMainBarTest, StandsAtTheBottomRightWithItsEightButtons)
{
    EXPECT_EQ(m_pBar->GetRootClient(), (CsPoint{779, 735}));
    // The offsets grow by 30 from 5, so the third button stands at x 779 + 65 = 844. The row lies
    // 4 pixels below the window's top, 735 + 4 = 739.
    const int kX[cMainBar::BUTTON_COUNT] = {5, 35, 65, 95, 125, 155, 185, 215};
    for (int i = 0; i < cMainBar::BUTTON_COUNT; ++i)
        EXPECT_EQ(m_pBar->GetButton(i)->GetClient(), (CsPoint{779 + kX[i], 739})) << "button " << i;
}

TEST_F(cMainBarTest, TheBagOpensEveryPageWhenNoneIsShownAndClosesThemWithThePcRoomBag)
{
    // With no page shown the click opens all three pages; with pages shown the same click closes
    // them.
    ClickButton(cMainBar::BUTTON_BAG);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Shown(50, i)) << "page " << i;

    // The flag and the open window 51 are both set up before the second click, as that click
    // closes window 51 together with the pages.
    m_pData->GetPcRoom().nFlag = 1;
    g_pGameIF->OpenWindow(51, 0, 0, false);
    ClickButton(cMainBar::BUTTON_BAG);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Shown(50, i)) << "page " << i;
    EXPECT_FALSE(Shown(51)) << "the PC-room bag closes with the flag set";
}

TEST_F(cMainBarTest, TheBagLeavesThePcRoomBagWithoutTheFlag)
{
    // One page out of three is enough for the click to count as closing. Window 51 stays because
    // the PC-room flag was not set.
    g_pGameIF->OpenWindow(50, 0, 0, false);
    g_pGameIF->OpenWindow(51, 0, 0, false);
    ClickButton(cMainBar::BUTTON_BAG);
    EXPECT_FALSE(Shown(50, 0));
    EXPECT_TRUE(Shown(51));
}

TEST_F(cMainBarTest, TheEncyclopediaAsksForItsDataUntilItIsKnown)
{
    // The data is not known yet, so the click fires event 162, gets no positive answer, prints
    // 10019 and leaves the window closed.
    ClickButton(cMainBar::BUTTON_ENCYCLOPEDIA);
    EXPECT_EQ(Fired(162), 1);
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{10019}));
    EXPECT_FALSE(Shown(141));

    // The event hands out a pointer to a byte, and the handler reports the data as known by
    // writing 1 through it. The next click therefore asks a second time and then opens the window.
    Answer(162, [](void* p) { *static_cast<uint8_t*>(p) = 1; });
    ClickButton(cMainBar::BUTTON_ENCYCLOPEDIA);
    EXPECT_TRUE(Shown(141));
    EXPECT_EQ(m_kMessages.kPrinted.size(), 1u);

    ClickButton(cMainBar::BUTTON_ENCYCLOPEDIA);
    EXPECT_FALSE(Shown(141)) << "shown: the button closes it";
    EXPECT_EQ(Fired(162), 2) << "closing asks nothing";
}

TEST_F(cMainBarTest, TheSealMasterTalksUnlessDisabled)
{
    // A disabled button must stop the click before the event is fired; the same click after
    // enabling it shows that the position was right.
    m_pBar->SetButtonEnable(cMainBar::BUTTON_SEAL_MASTER, false);
    ClickButton(cMainBar::BUTTON_SEAL_MASTER);
    EXPECT_EQ(Fired(226), 0) << "the partner is dead: no reaction";

    m_pBar->SetButtonEnable(cMainBar::BUTTON_SEAL_MASTER, true);
    ClickButton(cMainBar::BUTTON_SEAL_MASTER);
    // The talk event carries the integer 3, and exactly one was recorded over both clicks.
    EXPECT_EQ(m_kInts[226], (std::vector<int>{3}));
}

TEST_F(cMainBarTest, TheEventAndOptionButtons)
{
    ClickButton(cMainBar::BUTTON_EVENT);
    EXPECT_EQ(Fired(142), 1);
    // The option button toggles window 67, while the event button fires an event and leaves the
    // rest to its receiver.
    ClickButton(cMainBar::BUTTON_OPTION);
    EXPECT_TRUE(Shown(67));
    ClickButton(cMainBar::BUTTON_OPTION);
    EXPECT_FALSE(Shown(67));
}

TEST_F(cMainBarTest, TheMenusOpenBesideTheirButtons)
{
    const struct
    {
        int nButton;
        int nKind;
    } kCases[] = {{cMainBar::BUTTON_MISSION, cPopUpWindow::KIND_MAINBAR_QUEST},
                  {cMainBar::BUTTON_COMMUNITY, cPopUpWindow::KIND_MAINBAR_COMMUNITY},
                  {cMainBar::BUTTON_STORE, cPopUpWindow::KIND_MAINBAR_STORAGE}};
    for (const auto& kCase : kCases) {
        // The pop-up is shared by the three menus, so it is closed first; otherwise the previous
        // menu could pass for the one this button opens.
        g_pPopUpWindow->Close();
        ClickButton(kCase.nButton);
        ASSERT_TRUE(g_pPopUpWindow->IsShown()) << kCase.nButton;
        EXPECT_EQ(g_pPopUpWindow->GetKind(), kCase.nKind);
        const CsPoint kButton = m_pBar->GetButton(kCase.nButton)->GetClient();
        // The menu hangs 26 pixels right of the button's left edge at the same height: a button at
        // x 814 puts it at x 840.
        EXPECT_EQ(g_pPopUpWindow->GetAnchor(), (CsPoint{kButton.x + 26, kButton.y}));
        EXPECT_EQ(g_pPopUpWindow->GetMinWidth(), 120);
        EXPECT_EQ(g_pPopUpWindow->GetYOffset(), 0);
        EXPECT_EQ(g_pPopUpWindow->GetTarget(), 0);
    }
}

TEST_F(cMainBarTest, TheHoveredButtonNamesItself)
{
    // One row is enough because the store button takes its name from the text table, while the
    // mission and option names checked below come from the translation of their Korean text.
    UITextTable kTexts({{"MAINBAR_MEMU_STORAGE", L"Storage"}});
    // The mouse call returns 1 over a button and 0 away from the bar, as the last test shows.
    EXPECT_EQ(Mouse(*m_pBar, At(cMainBar::BUTTON_STORE)), 1);
    EXPECT_EQ(Tooltip().GetKind(), cTooltip::KIND_TEXT);
    EXPECT_EQ(TooltipLines(), (std::vector<std::wstring>{L"Storage"}));

    Mouse(*m_pBar, At(cMainBar::BUTTON_MISSION));
    EXPECT_EQ(TooltipLines(), (std::vector<std::wstring>{TranslateKorToEng(L"임무")}));
    Mouse(*m_pBar, At(cMainBar::BUTTON_OPTION));
    EXPECT_EQ(TooltipLines(), (std::vector<std::wstring>{TranslateKorToEng(L"옵션 [Esc]")}));
}

TEST_F(cMainBarTest, AwayFromTheBarNoButtonAnswers)
{
    // The point lies left of and above the bar's corner at (779, 735), so no button is hit and no
    // tooltip is requested.
    EXPECT_EQ(Mouse(*m_pBar, {100, 100}), 0);
    EXPECT_FALSE(Tooltip().IsRequested());
}

} // namespace
} // namespace test
