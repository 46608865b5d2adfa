// The incubator window drawn on the device and read back: its frame at (150, 190) and the level gauge's
// glowing bar, whose top at level 3 lies 46 + 70 pixels below the window's top.
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/cMakeTactics.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <memory>

namespace test {
namespace {

constexpr uint32_t kFrameBack = 0x302010;
constexpr int kBarColumn = 150 + 17 + 17;  // the middle of the bar

class cMakeTacticsDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "MakeTactics\\Nimb_Born-Win.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kFrameBack; });
        WriteTgaOf(m_kFolder, "MakeTactics\\Nimb_Bar.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
        cString::CreateElementPools();
        cStringParser::Create();
        m_pWindow = std::make_unique<cMakeTactics>();
        m_pWindow->Create(0);
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pWindow.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<cMakeTactics> m_pWindow;
};

TEST_F(cMakeTacticsDeviceTest, TheFrameAndTheGaugeBarUpToLevelThreeAreDrawn)
{
    m_pWindow->GetGauge().Jump(3);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 150 + 200, 190 + 150, kFrameBack, 2)) << "the frame";
    EXPECT_TRUE(PixelNear(*spPixels, 149, 190 + 150, 0x000000)) << "nothing left of (150, 190)";
    // The bar adds (0.239, 1, 1) to the frame below it, from its top down to the gauge's foot.
    const uint32_t kGlow = (0x30 + 61) << 16 | 0xFF << 8 | 0xFF;
    EXPECT_TRUE(PixelNear(*spPixels, kBarColumn, 190 + 46 + 70 + 1, kGlow, 3)) << "the bar's top row";
    EXPECT_TRUE(PixelNear(*spPixels, kBarColumn, 190 + 46 + 168, kGlow, 3)) << "the bar's foot";
    EXPECT_TRUE(PixelNear(*spPixels, kBarColumn, 190 + 46 + 70 - 2, kFrameBack, 2)) << "nothing above the top";
}

} // namespace
} // namespace test
