// The X-gauge model (content 40) and window (type 7): the server's reports in the tamer's stat block and
// on the window, the window opened and closed by the maximum, the result codes, the extra quick-slot bar,
// the cost tooltip over the crystals, and which crystal clicks send nothing.
#include "NamingTestSupport.h"
#include "PlayerPair.h"

#include "support/client/FakeContentsFactory.h"
#include "support/net/game/GameTables.h"

#include "client/network/MainFramePayloads.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cUI_ProgressBar.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/CMainFrameContents.h"
#include "client/windows/system/QuickEvolWindows.h"
#include "client/windows/system/cQuickEvol.h"
#include "client/windows/system/cXaiGuageUI.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

// Answers null for every id but the main frame's, so the contents system can create this one
// content here.
IUIContentBase* MakeMainFrame(int nID)
{
    return nID == CMainFrameContents::kContentsID ? new CMainFrameContents : nullptr;
}

// Holds what the main frame's events need: the factory that makes the content, the content itself
// and a player whose stat block takes the reports. Each test fires a server event and then reads
// the stat block, the window or the printed messages.
class XaiGuageTest : public NamingTest
{
protected:
    void SetUp() override
    {
        NamingTest::SetUp();
        // The factory is set up before CreateContents needs a content from it. TearDown releases
        // the three members in the reverse order.
        m_pFactory = std::make_unique<FakeContentsFactory>(&MakeMainFrame);
        m_pContents = std::make_unique<ContentsSystem>();
        m_pContents->CreateContents(CMainFrameContents::kContentsID);
        m_pPlayer = std::make_unique<PlayerPair>();
    }
    void TearDown() override
    {
        // The window is closed while the player and the contents still exist. The null test
        // matters because gtest runs TearDown even after a fatal failure in SetUp.
        if (g_pGameIF != nullptr)
            g_pGameIF->CloseWindow(cXaiGuageUI::kWindowType);
        m_pPlayer.reset();
        m_pContents.reset();
        m_pFactory.reset();
        NamingTest::TearDown();
    }
    // For 16033 the two values are the maximum gauge and the maximum crystals, for 16032 the
    // current ones. The payload lives on the stack, so handlers must read it before FireEvent
    // returns.
    static void Fire(int nEvent, uint32_t nFirst, uint16_t nSecond)
    {
        net::sMAIN_FRAME_PAIR kPair{static_cast<uint16_t>(nEvent == net::GE_MAIN_FRAME_16032 ? 16032 : 16033), nFirst,
                                    nSecond};
        g_pGameEventMng->FireEvent(nEvent, &kPair);
    }
    static void FireResult(int nEvent, uint32_t nCode)
    {
        net::sMAIN_FRAME_VALUE kValue{16030, nCode};
        g_pGameEventMng->FireEvent(nEvent, &kValue);
    }
    // The cast turns a window of another class into null as well, so tests assert the result
    // before they use it.
    static cXaiGuageUI* Window()
    {
        return dynamic_cast<cXaiGuageUI*>(g_pGameIF->GetWindow(cXaiGuageUI::kWindowType));
    }
    const CTamerUser::sUSER_STAT& Stat() const { return *m_pPlayer->kTamer.GetUserStat(); }

    std::unique_ptr<FakeContentsFactory> m_pFactory;
    std::unique_ptr<ContentsSystem> m_pContents;
    std::unique_ptr<PlayerPair> m_pPlayer;
};

// The steps build on each other: later expectations read values that earlier reports left behind,
// so their order matters.
TEST_F(XaiGuageTest, TheServersReportsReachTheStatAndTheWindow)
{
    Fire(net::GE_MAIN_FRAME_16033, 1000, 3);
    cXaiGuageUI* pWindow = Window();
    ASSERT_NE(pWindow, nullptr) << "a maximum opens the window";
    EXPECT_EQ(pWindow->GetRootClient(), (CsPoint{397, 600}));
    EXPECT_EQ(Stat().GetMaxXGauge(), 1000u);
    EXPECT_EQ(Stat().GetMaxCrystals(), 3u);
    // A maximum of 3 enables cells 0 to 2 and leaves 3 and 4 disabled.
    for (int i = 0; i < cXaiGuageUI::kCrystals; ++i)
        EXPECT_EQ(pWindow->IsCellEnabled(i), i < 3) << "cell " << i;
    cQuickEvol* pBar = QuickEvolWindows::GetBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->GetPartner(), &m_pPlayer->kPartner) << "the bar is re-set for the partner";

    Fire(net::GE_MAIN_FRAME_16032, 750, 2);
    EXPECT_EQ(Stat().GetXGauge(), 750u);
    EXPECT_EQ(Stat().GetCrystals(), 2u);
    EXPECT_FLOAT_EQ(pWindow->GetGauge()->GetCurrent(), 750.0f);
    // With 2 of 3 crystals, cells 0 and 1 are filled while cell 2 is enabled but empty, so the two
    // states are separate.
    for (int i = 0; i < cXaiGuageUI::kCrystals; ++i)
        EXPECT_EQ(pWindow->GetCrystal(i).bEmpty, i >= 2) << "cell " << i;

    // The server's crystal counts are limited to the five cells.
    Fire(net::GE_MAIN_FRAME_16033, 1000, 9);
    for (int i = 0; i < cXaiGuageUI::kCrystals; ++i)
        EXPECT_TRUE(pWindow->IsCellEnabled(i)) << "cell " << i;

    // A null payload changes nothing.
    g_pGameEventMng->FireEvent(net::GE_MAIN_FRAME_16032, nullptr);
    EXPECT_EQ(Stat().GetXGauge(), 750u);

    Fire(net::GE_MAIN_FRAME_16033, 0, 0);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(cXaiGuageUI::kWindowType)) << "a maximum of 0 closes the window";
    Fire(net::GE_MAIN_FRAME_16033, 500, 1);
    ASSERT_NE(Window(), nullptr) << "and a later maximum opens it again";
    // No second 16032 follows the reopening, so a filled cell 0 must come from the 2 crystals
    // reported earlier.
    EXPECT_TRUE(Window()->GetCrystal(0).bEmpty == false) << "with the stored values";
}

TEST_F(XaiGuageTest, ResultCodesArePrintedUnlessZero)
{
    FireResult(net::GE_MAIN_FRAME_16030, 0);
    FireResult(net::GE_MAIN_FRAME_16031, 0);
    EXPECT_TRUE(TakePrinted().empty());
    // Both events print their code as the message number, in the order in which they arrive.
    FireResult(net::GE_MAIN_FRAME_16030, 5);
    FireResult(net::GE_MAIN_FRAME_16031, 7);
    EXPECT_EQ(TakePrinted(), (std::vector<int>{5, 7}));
}

TEST_F(XaiGuageTest, TheExtraQuickSlotBarMovesTheWindowAtOnce)
{
    Fire(net::GE_MAIN_FRAME_16033, 1000, 3);
    ASSERT_NE(Window(), nullptr);
    // The payload is a one-byte flag passed by address. A 1 lifts the window by 44 pixels, from
    // 600 to 556, and a 0 puts it back.
    uint8_t nShown = 1;
    g_pGameEventMng->FireEvent(GE_EXTRA_QUICKSLOT_CHANGED, &nShown);
    EXPECT_EQ(Window()->GetRootClient(), (CsPoint{397, 556}));
    nShown = 0;
    g_pGameEventMng->FireEvent(GE_EXTRA_QUICKSLOT_CHANGED, &nShown);
    EXPECT_EQ(Window()->GetRootClient(), (CsPoint{397, 600}));
}

TEST_F(XaiGuageTest, OnlyTheCrystalRowTakesTheMouse)
{
    Fire(net::GE_MAIN_FRAME_16033, 1000, 3);
    cXaiGuageUI* pWindow = Window();
    ASSERT_NE(pWindow, nullptr);
    const CsPoint kRoot = pWindow->GetRootClient();
    // This point is on the gauge, left of the crystal row. A result of 0 means the window did not
    // take the mouse.
    Cursor({kRoot.x + 20, kRoot.y + 8}, CCursor::NONE);
    EXPECT_EQ(pWindow->Update_ForMouse(), 0) << "the gauge bar lets the mouse through";
    Cursor({kRoot.x + cXaiGuageUI::kRowPos.x + 5, kRoot.y + 5}, CCursor::NONE);
    EXPECT_NE(pWindow->Update_ForMouse(), 0);
}

TEST_F(XaiGuageTest, OverTheCrystalsATooltipNamesTheirCost)
{
    // The placeholder appears twice to show that the first one alone is replaced.
    UITextTable kTexts({{"TOOLTIP_XGUAGE_CRYSTAL_MSG", L"A crystal takes #value# points (#value#)"}});
    // The 250 given here is the cost expected in the tooltip text.
    JumpBoosterTable kBase({}, 250);
    cTooltipMng kTooltips;
    kTooltips.Create();
    Fire(net::GE_MAIN_FRAME_16033, 1000, 3);
    cXaiGuageUI* pWindow = Window();
    ASSERT_NE(pWindow, nullptr);
    const CsPoint kRoot = pWindow->GetRootClient();
    Cursor({kRoot.x + cXaiGuageUI::kRowPos.x + 5, kRoot.y + 5}, CCursor::NONE);
    pWindow->Update_ForMouse();
    cTooltip& kTooltip = *kTooltips.GetTooltip();
    ASSERT_TRUE(kTooltip.IsRequested());
    EXPECT_EQ(kTooltip.GetKind(), cTooltip::KIND_TEXT);
    EXPECT_EQ(std::wstring(kTooltip.GetRequestText()), L"A crystal takes 250 points (#value#)");
    // The anchor is the left edge of the row at the top of the window, not the cursor, which is 5
    // pixels further in on both axes.
    EXPECT_EQ(kTooltip.GetAnchor(), (CsPoint{kRoot.x + cXaiGuageUI::kRowPos.x, kRoot.y}));
}

TEST_F(XaiGuageTest, WithoutAGameConnectionNoClickSends)
{
    Fire(net::GE_MAIN_FRAME_16033, 1000, 3);
    ASSERT_NE(Window(), nullptr);
    Window()->OnCrystalClick(0);  // would dereference the missing client if it tried
    EXPECT_TRUE(TakePrinted().empty()) << "a refused click prints nothing";
}

} // namespace
} // namespace test
