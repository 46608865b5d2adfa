// A pressed animated button drawn on the device: its frame before the first cell reads back the cell
// at the far edge of the strip (the repeating addressing wraps the negative coordinates there).
#include "ControlTestSupport.h"
#include "support/ui/DeviceTestSupport.h"

#include "client/ui/cAniButton.h"

namespace test {
namespace {

using cAniButtonDeviceTest = DeviceTest<ControlTest>;

// Texel column x of the strip: red the low byte, green from the high byte, so every column differs
// from its neighbours and from the columns 256 away.
uint32_t StripColumn(uint32_t x)
{
    return ((x & 0xFFu) << 16) | (((x >> 8) * 0x40u + 0x20u) << 8) | 0x80u;
}

TEST_F(cAniButtonDeviceTest, PressedButtonShowsTheLastCellsTexels)
{
    constexpr int kCell = 230;
    constexpr int kHeight = 8;
    WriteTgaOf(m_kFolder, "Strip.tga", 1024, kHeight,
               [](uint32_t x, uint32_t) { return 0xFF000000u | StripColumn(x); });
    cAniButton kButton;
    kButton.Init(nullptr, 0, 0, kCell, kHeight, "Strip.tga", false, 1.0f, 1.0f, 1.0f);
    kButton.SetCellSize(kCell, 0);
    Mouse(100, 4, CCursor::PRIMARY_DOWN);
    ASSERT_EQ(kButton.Update_ForMouse(), 2);
    ASSERT_EQ(kButton.GetCurrentFrame(), -1);

    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] { kButton.Render(); });
    ASSERT_NE(spPixels, nullptr);
    for (uint32_t x = 0; x < kCell; ++x) {
        for (uint32_t y : {0u, uint32_t(kHeight) - 1}) {
            EXPECT_TRUE(PixelNear(*spPixels, x, y, StripColumn(1024 - kCell + x))) << "texel " << 1024 - kCell + x;
        }
    }
    EXPECT_TRUE(PixelNear(*spPixels, kCell, 4, 0x000000)) << "right of the button";
    EXPECT_TRUE(PixelNear(*spPixels, 100, kHeight, 0x000000)) << "below the button";
}

} // namespace
} // namespace test
