// The cash shop window drawn by the window manager on the device and read back on a 1024 x 768 screen:
// its background at the window's corner and the first package's icon in the grid's first cell.
#include "CashshopWindowTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cRadioButton.h"
#include "client/windows/commerce/NewCashshopSeliingItemViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "support/ImageFileWriters.h"
#include "support/ui/DeviceTestSupport.h"

#include <vector>

namespace test {
namespace {

constexpr uint32_t kBackgroundColour = 0x2050C0;
constexpr uint32_t kIconColour = 0xC04020;
constexpr uint32_t kCellColour = 0x30A030;

class NewCashshopDeviceTest : public DeviceTest<CashshopWindowTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<CashshopWindowTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Cash\\NewCashShop\\Store_bg.tga", 1024, 768,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kBackgroundColour; });
        // The discount ribbon lies over the icon: its cells are clear where they show no ribbon.
        WriteTgaOf(m_kFolder, "Cash\\NewCashShop\\CashShop_Ribon.tga", 480, 480, [](uint32_t, uint32_t) { return 0u; });
        WriteTgaOf(m_kFolder, "Cash\\NewCashShop\\Store_win_bg.tga", 183, 189,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kCellColour; });
        // Sheet 12 (icon number 1203: its cell 3), every cell in the icon colour (bottom-up rows, blue first).
        BmpFile kSheet;
        kSheet.width = 512;
        kSheet.height = 512;
        kSheet.pixels.reserve(size_t(512) * 512 * 3);
        for (size_t i = 0; i < size_t(512) * 512; ++i)
            kSheet.pixels.insert(kSheet.pixels.end(), {0x20, 0x40, 0xC0});
        const std::vector<uint8_t> kBytes = kSheet.Bytes();
        m_kFolder.WriteFile("Icon\\sIcon02.bmp", kBytes.data(), kBytes.size());
        // Sheet 1000: 6 x 6 cells of 80 x 80.
        WriteTgaOf(m_kFolder, "Icon\\CashShop_Ribon.tga", 480, 480,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kIconColour; });
        CreateIcon();
    }
    void TearDown() override
    {
        // The windows' and icons' textures go before the device does.
        if (g_pGameIF != nullptr)
            g_pGameIF->Destroy();
        DestroyIcon();
        DeviceTest<CashshopWindowTest, 1024, 768>::TearDown();
    }
};

TEST_F(NewCashshopDeviceTest, TheManagerDrawsTheBackgroundAndTheFirstIcon)
{
    UseCatalogue(GridCatalogue({{2001, {{L"Red Hat", 20010001, 1, 10, 10, {}, "2026-01-01 00:00:00",
                                         "2026-12-31 23:59:59", 0, 1203, 0}}},
                                {2002, {{L"Blue Hat", 20010002, 1, 10, 10, {}, "2026-01-01 00:00:00",
                                         "2026-12-31 23:59:59", 0, 100040, 0}}}}),
                 std::nullopt);
    NewCashshopViewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    pShop->GetMainTabs()->SetCheckIndex(1, true);
    float fElapsed = 0.0f;
    g_pGameIF->Update(&fElapsed); // the manager lists the opened window
    ASSERT_EQ(g_pGameIF->GetShownWindows().GetSize(), 1);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [] { g_pGameIF->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 8, 300, kBackgroundColour, 2)) << "the background at the window's left edge";
    // Grid at (16, 106), icon at (51, 16) in the cell, 80 x 80.
    EXPECT_TRUE(PixelNear(*spPixels, 16 + 51 + 40, 106 + 16 + 40, kIconColour, 3)) << "the first cell's icon";
    EXPECT_TRUE(PixelNear(*spPixels, 16 + 5, 106 + 150, kCellColour, 3)) << "the first cell's background";
    EXPECT_FALSE(PixelNear(*spPixels, 16 + 183 + 51 + 40, 106 + 16 + 40, kIconColour, 3))
        << "icon 100040 names cell 40 of a sheet of 36: no picture";
    EXPECT_TRUE(PixelNear(*spPixels, 16 + 183 + 5, 106 + 150, kCellColour, 3)) << "the second package's cell";
    EXPECT_FALSE(pShop->GetGrid()->GetSlot(1)->pIcon->IsVisible());
}

} // namespace
} // namespace test
