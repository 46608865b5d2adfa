// The crafting window drawn on the device and read back on a 1024 x 768 screen: the frame centred, a
// recipe row in the recipe list and the close button.
#include "ItemProductionTestSupport.h"

#include "client/windows/commerce/cItemProductionShop.h"
#include "support/ui/DeviceTestSupport.h"

namespace test {
namespace {

// Writes the window's textures as flat colours, renders the crafting window and reads single
// pixels back to see which part was drawn where. The textures have to be on disk before the window
// opens, and the window has to be gone before the device. Sample points are built from the
// window's root plus the offsets of its parts.
constexpr uint32_t kFrameColour = 0x2050C0;
constexpr uint32_t kRowColour = 0xC05020;
constexpr uint32_t kCloseColour = 0x30A040;

class cItemProductionShopDeviceTest : public DeviceTest<ItemProductionTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<ItemProductionTest, 1024, 768>::SetUp();
        // A failure or skip in the base SetUp returns only from that function, so it is checked
        // here before going on.
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [](uint32_t nColour) {
            return [nColour](uint32_t, uint32_t) { return 0xFF000000u | nColour; };
        };
        WriteTgaOf(m_kFolder, "Item_Make\\Make_Main_Bag.tga", 700, 506, Solid(kFrameColour));
        WriteTgaOf(m_kFolder, "Item_Make\\Make_Slot_BTn3.tga", 209, 176, Solid(kRowColour));
        WriteTgaOf(m_kFolder, "System\\Ch_Close.tga", 16, 64, Solid(kCloseColour));
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        cGameInterface::DestroyGameIF();
        DeviceTest<ItemProductionTest, 1024, 768>::TearDown();
    }
};

TEST_F(cItemProductionShopDeviceTest, TheWindowIsDrawnCentredWithItsRecipeRowsAndCloseButton)
{
    OpenAt(kSmith);
    cItemProductionShop* pShop = Window();
    ASSERT_NE(pShop, nullptr);
    // A category is chosen before drawing so that the recipe list has rows to show.
    pShop->OnCategoryClick(1, 10);
    const CsPoint kRoot = pShop->GetRootClient();
    // Centring the 700 x 506 frame gives (1024 - 700) / 2 = 162 and (768 - 506) / 2 = 131.
    ASSERT_EQ(kRoot, (CsPoint{162, 131}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pShop] { pShop->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 100, kRoot.y + 30, kFrameColour, 2)) << "the frame";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 237 + 150, kRoot.y + 57 + 2, kRowColour, 2)) << "the first recipe row";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 675 + 8, kRoot.y + 7 + 8, kCloseColour, 2)) << "the close button";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x - 5, kRoot.y + 200, 0x000000)) << "nothing left of the window";
}

} // namespace
} // namespace test
