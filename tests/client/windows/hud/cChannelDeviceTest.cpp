// The channel bar drawn on the device and read back: at its design place on a 1024 x 768 screen, and
// nothing of it in play mode 3.
#include "client/windows/hud/cChannel.h"

#include "client/shell/ShellGlobals.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

namespace test {
namespace {

constexpr uint32_t kBarColour = 0x2050C0;
constexpr uint32_t kButtonColour = 0xC05020;

class cChannelDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Channel\\Ch_Bar.tga", 128, 28, [](uint32_t, uint32_t) { return 0xFF000000u | kBarColour; });
        WriteTgaOf(m_kFolder, "Channel\\Ch_But.tga", 19, 72,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kButtonColour; });
    }
    void TearDown() override
    {
        // The bar's textures go before the device does.
        m_kBar.Destroy();
        g_nPlayMode = 0;
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    cChannel m_kBar;
};

TEST_F(cChannelDeviceTest, TheBarIsDrawnAtItsDesignPlaceAndNotInPlayModeThree)
{
    m_kBar.Open(0, false);
    ASSERT_EQ(m_kBar.GetRootClient(), (CsPoint{714, 2}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kBar.Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 714 + 2, 2 + 2, kBarColour, 2)) << "the bar's corner";
    EXPECT_TRUE(PixelNear(*spPixels, 714 + 101 + 9, 2 + 5 + 9, kButtonColour, 2)) << "the list button";
    EXPECT_TRUE(PixelNear(*spPixels, 714 - 3, 2 + 2, 0x000000)) << "nothing left of the bar";

    g_nPlayMode = cChannel::kInertPlayMode;
    spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kBar.Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 714 + 2, 2 + 2, 0x000000)) << "play mode 3 draws nothing";
}

} // namespace
} // namespace test
