// The chance game drawn on a device with a stencil buffer and read back: a column at half its limit
// shows its net only in the lower half of the bar.
#include "HatchingTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/character/cMinigame.h"
#include "client/windows/hud/cBGSprite.h"

#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/ui/DeviceTestSupport.h"

#include <memory>

namespace test {
namespace {

// The two colours lie far more than the tolerance of 8 apart in each channel (0x20 against 0xE0,
// 0x50 against 0xC0, 0xA0 against 0x20), so no pixel can pass for both net and background.
constexpr uint32_t kBack = 0x2050A0;
constexpr uint32_t kNet = 0xE0C020;
constexpr uint32_t kStart = 10000;

class cMinigameDeviceTest : public DeviceTest<HatchingTest, 1024, 768, true> {
protected:
    void SetUp() override
    {
        DeviceTest<HatchingTest, 1024, 768, true>::SetUp();
        // A fatal failure or a skip in the base SetUp does not leave this function by itself, so
        // it is asked for here. GoogleTest still runs TearDown afterwards, which then meets a null
        // clock and a null creator.
        if (HasFatalFailure() || IsSkipped())
            return;
        m_pfnSavedCountdown = UI::GetWindowCreator(cBGSprite::kWindowType);
        RegisterWindow<cBGSprite>();
        WriteTgaOf(m_kFolder, "MiniGame\\main.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kBack; });
        // The nets are stencil sprites, read from the game's own interface folder below the current one.
        WriteTgaOf(m_kFolder, "Data\\Interface\\MiniGame\\bar_net.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kNet; });
        m_pClock = std::make_unique<FakeClientClock>(kStart);
        // The folder is current only until SetUp returns, so the event that opens the window has
        // to be fired inside this scope for the relative path of the nets to resolve.
        ScopedCurrentDirectory kCwd(m_kFolder.Path());
        sINCUBATOR_START kStartGame;
        kStartGame.nValue = 1500;
        g_pGameEventMng->FireEvent(net::GE_INCUBATOR_START, &kStartGame);
        m_pGame = cGameInterface::GetWindowSafe<cMinigame>();
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pGame = nullptr;
        cGameInterface::DestroyGameIF();
        m_pClock.reset();
        // Null when SetUp returned before saving it; nothing was replaced then.
        if (m_pfnSavedCountdown != nullptr)
            UI::RegisterWindowCreator(cBGSprite::kWindowType, m_pfnSavedCountdown);
        DeviceTest<HatchingTest, 1024, 768, true>::TearDown();
    }

    std::unique_ptr<FakeClientClock> m_pClock;
    cMinigame* m_pGame = nullptr;
    UI::WindowCreator m_pfnSavedCountdown = nullptr;
};

TEST_F(cMinigameDeviceTest, AColumnAtHalfItsLimitShowsTheNetInItsLowerHalf)
{
    ASSERT_NE(m_pGame, nullptr);
    m_pClock->uNow = kStart + cMinigame::kCountdownMs;
    // The first column starts in this frame, with the clock exactly at the countdown's end, so the
    // 750 ms below count from here.
    m_pGame->Update(nullptr);
    ASSERT_TRUE(m_pGame->IsRunning());
    // Only the clock moves: ColumnHeight works from the current time without another Update. With
    // the limit of 1500 ms, 750 ms give 750 * 151 / 1500 = 75.5, cut to 75 rows.
    m_pClock->uNow = kStart + cMinigame::kCountdownMs + 750;
    ASSERT_EQ(m_pGame->ColumnHeight(0), 75);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pGame->Render(); });
    ASSERT_NE(spPixels, nullptr);
    const CsPoint kRoot = m_pGame->GetRootClient();
    const auto x = static_cast<uint32_t>(kRoot.x + cMinigame::kColumnX + 15);
    const auto yTop = static_cast<uint32_t>(kRoot.y + cMinigame::kBarTop);
    const auto yFoot = static_cast<uint32_t>(kRoot.y + cMinigame::kBarFoot);
    // The count proves how many rows of the bar show the net; the single pixels checked after it
    // pin down where they are, from yFoot - 75 to yFoot - 1.
    int nShown = 0;
    for (uint32_t y = yTop; y < yFoot; ++y)
        if (PixelNear(*spPixels, x, y, kNet, 8))
            ++nShown;
    EXPECT_EQ(nShown, 75);
    EXPECT_TRUE(PixelNear(*spPixels, x, yFoot - 1, kNet, 8)) << "the column's foot";
    EXPECT_TRUE(PixelNear(*spPixels, x, yFoot - 75, kNet, 8)) << "the fill's top row";
    EXPECT_TRUE(PixelNear(*spPixels, x, yFoot - 76, kBack, 8)) << "above the fill: the background";
    EXPECT_TRUE(PixelNear(*spPixels, x, yTop + 2, kBack, 8));
    EXPECT_TRUE(PixelNear(*spPixels, x, yFoot + 2, kBack, 8)) << "below the bar";
    const auto xNext = static_cast<uint32_t>(x + cMinigame::kColumnPitch);
    EXPECT_TRUE(PixelNear(*spPixels, xNext, yFoot - 1, kBack, 8)) << "a column not started shows no net";
}

} // namespace
} // namespace test
