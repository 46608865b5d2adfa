// The quick evolution bar drawn on the device over a cleared screen and read back: its nine frame cells
// stand 29 pixels apart from its place on the design screen.
#include "client/windows/system/cQuickEvol.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

namespace test {
namespace {

constexpr uint32_t kMark = 0xC02020;   // the frame's left edge
constexpr uint32_t kInside = 0x20C020; // the rest of the frame

class cQuickEvolDeviceTest : public DeviceTest<FontTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "QuickSlot\\Evol.tga", cQuickEvol::kCell, cQuickEvol::kCell,
                   [](uint32_t x, uint32_t) { return 0xFF000000u | (x < 4 ? kMark : kInside); });
    }
    void TearDown() override
    {
        m_kBar.Destroy();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    cQuickEvol m_kBar;
};

TEST_F(cQuickEvolDeviceTest, TheNineFrameCellsStand29PixelsApart)
{
    m_kBar.Create(2);
    const CsPoint kAt = m_kBar.GetRootClient();
    ASSERT_EQ(kAt, (CsPoint{397, 622}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kBar.Render(); });
    ASSERT_NE(spPixels, nullptr);
    const uint32_t y = static_cast<uint32_t>(kAt.y + 14);
    for (int k = 0; k < cQuickEvol::kSlotCount; ++k) {
        const uint32_t x = static_cast<uint32_t>(kAt.x + cQuickEvol::kCell * k);
        EXPECT_TRUE(PixelNear(*spPixels, x + 1, y, kMark, 8)) << "cell " << k << "'s left edge";
        EXPECT_TRUE(PixelNear(*spPixels, x + 15, y, kInside, 8)) << "cell " << k << "'s middle";
    }
    EXPECT_TRUE(PixelNear(*spPixels, static_cast<uint32_t>(kAt.x + 9 * cQuickEvol::kCell + 5), y, 0x000000))
        << "nothing after the ninth cell without a ride button";
}

} // namespace
} // namespace test
