// The consignment storage window drawn on the device and read back on a 1024 x 768 screen: the frame at
// its design place and the stored records' icons in their cells, six to a row, eighteen at most.
#include "UnionStoreTestSupport.h"

#include "client/ui/cIcon.h"
#include "client/windows/commerce/cUnionStore.h"
#include "support/ImageFileWriters.h"
#include "support/ui/DeviceTestSupport.h"

#include <vector>

namespace test {
namespace {

constexpr uint32_t kFrameColour = 0x2050C0;
constexpr uint32_t kIconColour = 0xC04020;

class cUnionStoreDeviceTest : public DeviceTest<UnionStoreTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<UnionStoreTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Store_G\\Win_Union.tga", 279, 261,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kFrameColour; });
        // The third sheet of item icons: every cell in the icon colour (bottom-up rows, blue first).
        BmpFile kSheet;
        kSheet.width = 512;
        kSheet.height = 512;
        kSheet.pixels.reserve(size_t(512) * 512 * 3);
        for (size_t i = 0; i < size_t(512) * 512; ++i)
            kSheet.pixels.insert(kSheet.pixels.end(), {0x20, 0x40, 0xC0});
        const std::vector<uint8_t> kBytes = kSheet.Bytes();
        m_kFolder.WriteFile("Icon\\Icon03.bmp", kBytes.data(), kBytes.size());
        CreateIcon();
    }
    void TearDown() override
    {
        // The windows' and icons' textures go before the device does.
        cGameInterface::DestroyGameIF();
        DestroyIcon();
        DeviceTest<UnionStoreTest, 1024, 768>::TearDown();
    }

    // The colour drawn at the middle of a cell of the window at (150, 165).
    static bool IconAt(const NiPixelData& kPixels, int nCell)
    {
        const uint32_t x = 150 + 21 + 41 * static_cast<uint32_t>(nCell % 6) + 16;
        const uint32_t y = 165 + 66 + 40 * static_cast<uint32_t>(nCell / 6) + 16;
        return PixelNear(kPixels, x, y, kIconColour, 3);
    }
};

TEST_F(cUnionStoreDeviceTest, SevenRecordsFillTheFirstRowAndTheFirstCellOfTheSecond)
{
    for (int i = 0; i < 7; ++i)
        Store(kGem, 1);
    cUnionStore& kWindow = OpenWindow();
    kWindow.OnListAnswer(cUnionStore::kAnswerDone);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&kWindow] { kWindow.Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 150 + 140, 165 + 50, kFrameColour, 2)) << "the frame";
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(IconAt(*spPixels, i)) << "cell " << i;
    EXPECT_FALSE(IconAt(*spPixels, 7)) << "the second cell of the second row";
    EXPECT_TRUE(PixelNear(*spPixels, 150 - 5, 165 + 100, 0x000000)) << "nothing left of the window";
}

TEST_F(cUnionStoreDeviceTest, NineteenRecordsDrawEighteen)
{
    for (int i = 0; i < 19; ++i)
        Store(kGem, 1);
    cUnionStore& kWindow = OpenWindow();
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&kWindow] { kWindow.Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(IconAt(*spPixels, 17)) << "the last cell";
    EXPECT_FALSE(IconAt(*spPixels, 18)) << "no cell below the third row";
    EXPECT_FALSE(PixelNear(*spPixels, 150 + 5, 165 + 5, kIconColour, 3)) << "nothing at the window's corner";
}

} // namespace
} // namespace test
