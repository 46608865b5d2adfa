// A shown tooltip drawn by the holder on the device and read back: its nine-part frame fills the place the
// placement rules give it, and nothing is drawn beside it.
#include "TooltipTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/windows/common/cTooltipMng.h"

#include "support/ui/DeviceTestSupport.h"

#include <string>

namespace test {
namespace {

constexpr uint32_t kFrameColour = 0x20A040;

class cTooltipDeviceTest : public DeviceTest<TooltipTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<TooltipTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        for (int i = 1; i <= 9; ++i)
            WriteTgaOf(m_kFolder, "Control_G\\Popup\\N2Dlg" + std::to_string(i) + ".tga", 16, 16,
                       [](uint32_t, uint32_t) { return 0xFF000000u | kFrameColour; });
    }
};

TEST_F(cTooltipDeviceTest, TheHolderDrawsAShownTooltipsFrameAtItsPlacement)
{
    cTooltipMng kHolder;
    kHolder.Create();
    // A control at (100, 100), 32 x 32, left of the centre: the 200 x 25 frame opens at (132, 100).
    kHolder.GetTooltip()->SetTooltip(100, 100, 32, 32, 200, 99, 1, 0);
    g_dGameTime += 1.0;
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] {
        kHolder.GetTooltip()->SetTooltip(100, 100, 32, 32, 200, 99, 1, 0);
        kHolder.Update(0.016f);
        kHolder.Render();
    });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_EQ(kHolder.GetTooltip()->GetDrawnPos().x, 132);
    EXPECT_TRUE(PixelNear(*spPixels, 232, 112, kFrameColour, 2)) << "the frame's centre";
    EXPECT_TRUE(PixelNear(*spPixels, 134, 102, kFrameColour, 2)) << "its top-left corner";
    EXPECT_TRUE(PixelNear(*spPixels, 329, 122, kFrameColour, 2)) << "its bottom-right corner";
    EXPECT_TRUE(PixelNear(*spPixels, 128, 112, 0x000000)) << "left of the frame";
    EXPECT_TRUE(PixelNear(*spPixels, 232, 128, 0x000000)) << "below the frame";
}

} // namespace
} // namespace test
