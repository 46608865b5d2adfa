// The store dialog drawn on the device over a cleared screen and read back: its background's picture
// fills its 322 x 227 rectangle at its design place, and nothing is drawn beside it.
#include "client/windows/system/cItemSeparate.h"

#include "support/ui/DeviceTestSupport.h"

#include "client/table/cItemData.h"

namespace test {
namespace {

// The colour has no alpha; the picture adds 0xFF000000 to be opaque. It differs from the black of
// the cleared frame in every channel, so a covered pixel cannot pass for a bare one.
constexpr uint32_t kBackground = 0x3060A0;

class cItemSeparateDeviceTest : public DeviceTest<UITest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<UITest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The picture must be written before a test opens the dialog. One colour over all 16 x 16
        // pixels makes every sample independent of how the picture is stretched.
        WriteTgaOf(m_kFolder, "Separate\\Item_Win.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kBackground; });
    }
    void TearDown() override
    {
        // The dialog is deleted while the base fixture's device is still up, the reverse of the
        // order in which they were made.
        cItemSeparate::DeleteInstance();
        DeviceTest<UITest, 1024, 768>::TearDown();
    }
};

TEST_F(cItemSeparateDeviceTest, TheBackgroundFillsTheDialogsRectangle)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(1001, 1);
    cItemSeparate::NewInstance(WT_STORE, 0, cItemSeparate::MODE_REGISTER_SALE, &kItem, 5, sMONEY(), 0);
    ASSERT_NE(g_pItemSeparate, nullptr);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [] { g_pItemSeparate->Render(); });
    ASSERT_NE(spPixels, nullptr);

    // The samples keep a few pixels off the edges: with 322 columns the last is x + 321, so x +
    // 319 lies inside and x + 325 outside.
    constexpr uint32_t x = cItemSeparate::kDesignX;
    constexpr uint32_t y = cItemSeparate::kDesignY;
    EXPECT_TRUE(PixelNear(*spPixels, x + 2, y + 2, kBackground, 2)) << "upper left";
    EXPECT_TRUE(PixelNear(*spPixels, x + 150, y + 110, kBackground, 2)) << "middle";
    EXPECT_TRUE(PixelNear(*spPixels, x + 4, y + 224, kBackground, 2)) << "lower left";
    EXPECT_TRUE(PixelNear(*spPixels, x + 319, y + 224, kBackground, 2)) << "lower right";
    EXPECT_TRUE(PixelNear(*spPixels, x - 3, y + 100, 0x000000)) << "left of it";
    EXPECT_TRUE(PixelNear(*spPixels, x + 325, y + 100, 0x000000)) << "right of it";
    EXPECT_TRUE(PixelNear(*spPixels, x + 100, y + 230, 0x000000)) << "below it";
}

} // namespace
} // namespace test
