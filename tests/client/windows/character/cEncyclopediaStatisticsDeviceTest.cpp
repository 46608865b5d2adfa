// The encyclopedia's statistics window drawn on the device and read back: with the encyclopedia at
// (321, 138) on a 1024 x 768 screen, the statistics panel's background stands at (704, 464), 240 x 166,
// right beside it.
#include "EncyclopediaWindowSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/character/cEncyclopedia_Statistics.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <memory>

namespace test {
namespace {

// Draws the encyclopedia and its statistics window in one frame and probes pixels on both sides of
// the panel's edges. The two backgrounds are solid and of different colours, so a probe tells the
// windows apart, and black marks uncovered screen. The fixture opens the encyclopedia first, then
// the statistics window is opened through g_pGameIF, and both are rendered by hand in that order.
constexpr uint32_t kFrameBack = 0x3060A0;
constexpr uint32_t kPanelBack = 0x20C040;

class cEncyclopediaStatisticsDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Encyclopedia\\Encyclopedia_BG.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kFrameBack; });
        WriteTgaOf(m_kFolder, "Encyclopedia\\Encyclopedia_StatBG.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kPanelBack; });
        m_pEvents = std::make_unique<GameEventRecorder>();
        m_pFixture = std::make_unique<EncyclopediaWindowFixture>();
        m_pFixture->Start();
        m_pFixture->Tables({{201, L"Aa", {1}}});
        ASSERT_NE(m_pFixture->Open(), nullptr);
        m_pStatistics = g_pGameIF->OpenWindow(cEncyclopedia_Statistics::kWindowType);
        ASSERT_NE(m_pStatistics, nullptr);
    }
    void TearDown() override
    {
        // The windows' textures go before the device does.
        if (m_pFixture != nullptr)
            m_pFixture->Stop();
        m_pFixture.reset();
        m_pEvents.reset();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    FakeMessageBoxes m_kMessages;
    std::unique_ptr<GameEventRecorder> m_pEvents;
    std::unique_ptr<EncyclopediaWindowFixture> m_pFixture;
    // Comes from g_pGameIF and is not deleted here; it must not be used once the fixture has
    // stopped.
    cBaseWindow* m_pStatistics = nullptr;
};

TEST_F(cEncyclopediaStatisticsDeviceTest, ThePanelIsDrawnBesideTheEncyclopedia)
{
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] {
        m_pFixture->Window()->Render();
        m_pStatistics->Render();
    });
    ASSERT_NE(spPixels, nullptr);
    // The encyclopedia is 383 wide, so it ends at 321 + 383 = 704. y 600 lies inside both windows,
    // which makes x 702 and 706 a test of the seam alone.
    EXPECT_TRUE(PixelNear(*spPixels, 702, 600, kFrameBack, 2)) << "the encyclopedia ends at x 704";
    EXPECT_TRUE(PixelNear(*spPixels, 706, 600, kPanelBack, 2)) << "the panel starts there";
    EXPECT_TRUE(PixelNear(*spPixels, 704 + 236, 464 + 3, kPanelBack, 2)) << "its top right corner";
    EXPECT_TRUE(PixelNear(*spPixels, 704 + 236, 464 + 162, kPanelBack, 2)) << "its bottom right corner";
    // The panel's right edge is 704 + 240 = 944: x 940 above is inside it, x 947 is outside.
    EXPECT_TRUE(PixelNear(*spPixels, 704 + 243, 500, 0x000000)) << "240 wide";
    EXPECT_TRUE(PixelNear(*spPixels, 900, 461, 0x000000)) << "nothing above y 464";
    EXPECT_TRUE(PixelNear(*spPixels, 900, 464 + 169, 0x000000)) << "166 high";
}

} // namespace
} // namespace test
