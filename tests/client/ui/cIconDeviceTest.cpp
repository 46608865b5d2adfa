// An item icon drawn through the icon renderer on the device and read back: the sheet's cell, the
// grade frame over it and the stack count.
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"
#include "support/ui/IconTestSupport.h"

#include "client/ui/cIcon.h"
#include "support/ImageFileWriters.h"

namespace test {
namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0x404040;

class cIconDeviceTest : public DeviceTest<FontTest> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        m_bInstalled = true;
        m_kTables.Install();
        WriteItemSheet();
        // Grade frames: cell 1 (grade 2) a green border 4 pixels wide with a clear inside.
        WriteTgaOf(m_kFolder, "Icon\\ItemMask.tga", 128, 128, [](uint32_t x, uint32_t y) -> uint32_t {
            const bool bCell1 = x >= 32 && x < 64 && y < 32;
            const bool bBorder = x < 36 || x >= 60 || y < 4 || y >= 28;
            return bCell1 && bBorder ? 0xFF000000u | kGreen : 0u;
        });
        CreateIcon();
    }
    void TearDown() override
    {
        DestroyIcon();
        if (m_bInstalled)
            m_kTables.Restore();
        DeviceTest<FontTest>::TearDown();
    }

    // Item icons: cell 7 (icon 3007) red, every other texel grey; a bottom-up 24-bit picture.
    void WriteItemSheet()
    {
        BmpFile kBmp;
        kBmp.width = 512;
        kBmp.height = 512;
        kBmp.pixels.resize(size_t(512) * 512 * 3);
        for (uint32_t nRow = 0; nRow < 512; ++nRow) {
            const uint32_t y = 511 - nRow;
            for (uint32_t x = 0; x < 512; ++x) {
                const uint32_t c = x >= 224 && x < 256 && y < 32 ? kRed : kGrey;
                uint8_t* p = &kBmp.pixels[(size_t(nRow) * 512 + x) * 3];
                p[0] = uint8_t(c);
                p[1] = uint8_t(c >> 8);
                p[2] = uint8_t(c >> 16);
            }
        }
        const std::vector<uint8_t> kBytes = kBmp.Bytes();
        m_kFolder.WriteFile("Icon\\Icon03.bmp", kBytes.data(), kBytes.size());
    }

    IconTables m_kTables;
    bool m_bInstalled = false;
};

TEST_F(cIconDeviceTest, ItemIconWithGradeFrameAndCountReadsBack)
{
    const cItemData kItem = IconSlot(IconTables::ITEM_FLAGGABLE, 10);
    NiPixelDataPtr spPixels =
        DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] { g_pIcon->RenderItem(&kItem, 64, 64, true); });
    ASSERT_NE(spPixels, nullptr);

    EXPECT_TRUE(PixelNear(*spPixels, 40, 40, kBlack)) << "outside the icon";
    EXPECT_TRUE(PixelNear(*spPixels, 80, 72, kRed, 8)) << "cell 7 inside the frame";
    EXPECT_TRUE(PixelNear(*spPixels, 74, 70, kRed, 8));
    EXPECT_TRUE(PixelNear(*spPixels, 65, 80, kGreen, 8)) << "the grade frame's left side";
    EXPECT_TRUE(PixelNear(*spPixels, 80, 65, kGreen, 8)) << "and its top";

    // The count "10" in the bottom-right corner: white numeral pixels where the icon is red and the
    // frame green.
    int nWhite = 0;
    for (uint32_t y = 64 + 17; y < 64 + 32; ++y)
        for (uint32_t x = 64 + 8; x < 64 + 32; ++x) {
            const uint32_t c = RgbAt(*spPixels, x, y);
            if (((c >> 16) & 0xFF) > 0xB0 && ((c >> 8) & 0xFF) > 0xB0 && (c & 0xFF) > 0xB0)
                ++nWhite;
        }
    EXPECT_GT(nWhite, 4) << "the numerals show";
}

} // namespace
} // namespace test
