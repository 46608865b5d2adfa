// The window service as the windows library installs it (WindowsHud over the window manager's answer):
// the refreshes that only the windows know (the main bar's button on entering the game), a window that
// exists whether shown or not, and the partner storage opened at the place the server confirmed.
#include "HudFramesTestSupport.h"

#include "client/network/port/WindowTypes.h"
#include "client/shell/IWindows.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/WindowsInstall.h"
#include "client/windows/character/CPelkoArchiveContents.h"
#include "client/windows/hud/cMainBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace test {
namespace {

class WindowsHudTest : public HudFramesTest {
protected:
    void SetUp() override
    {
        HudFramesTest::SetUp();
        m_pBar = static_cast<cMainBar*>(Open(cMainBar::kWindowType));
        ASSERT_NE(m_pBar, nullptr);
        InstallWindows();
    }
    void TearDown() override
    {
        RemoveWindows();
        HudFramesTest::TearDown();
    }

    cMainBar* m_pBar = nullptr;
};

TEST_F(WindowsHudTest, EnteringTheGameEnablesTheMainBarsSealMasterButton)
{
    m_pBar->SetButtonEnable(cMainBar::BUTTON_SEAL_MASTER, false);
    // What the initial game data's handler asks of a shown main bar.
    GetWindows().RefreshWindow(WT_MAINBAR, cMainBar::BUTTON_SEAL_MASTER, 1);
    EXPECT_TRUE(m_pBar->GetButton(cMainBar::BUTTON_SEAL_MASTER)->IsEnable());

    GetWindows().RefreshWindow(WT_MAINBAR, cMainBar::BUTTON_BAG, 0);
    EXPECT_FALSE(m_pBar->GetButton(cMainBar::BUTTON_BAG)->IsEnable()) << "the button and the state asked for";
    EXPECT_TRUE(m_pBar->GetButton(cMainBar::BUTTON_SEAL_MASTER)->IsEnable());
}

TEST_F(WindowsHudTest, AWindowExistsWhileTheManagerHoldsItShownOrNot)
{
    EXPECT_TRUE(GetWindows().HasWindow(WT_MAINBAR));
    m_pBar->Close(false);
    EXPECT_FALSE(m_pBar->IsShowWindow());
    EXPECT_TRUE(GetWindows().HasWindow(WT_MAINBAR)) << "closed, still made";
    EXPECT_FALSE(GetWindows().HasWindow(WT_CHAT_BATTLE_LOG)) << "the battle log is not made";
}

TEST_F(WindowsHudTest, ThePartnerStorageOpensThroughItsContentAtThePlace)
{
    std::vector<float> kPlaces;
    GameEventLog kOpened({CPelkoArchiveContents::EVENT_OPEN_BY_ITEM});
    kOpened.inspectors.push_back([&kPlaces](int, void* pPayload) {
        const auto* pPlace = static_cast<const float*>(pPayload);
        kPlaces.assign(pPlace, pPlace + 2);
    });

    GetWindows().OpenWindowAt(WT_PELKO_ARCHIVE, 1250.0f, -340.5f);
    EXPECT_EQ(kOpened.Count(CPelkoArchiveContents::EVENT_OPEN_BY_ITEM), 1);
    EXPECT_EQ(kPlaces, (std::vector<float>{1250.0f, -340.5f}));

    GetWindows().OpenWindowAt(WT_OVREL_SCAN, 1.0f, 2.0f);
    EXPECT_EQ(kOpened.Count(CPelkoArchiveContents::EVENT_OPEN_BY_ITEM), 1) << "only the storage opens this way";
}

} // namespace
} // namespace test
