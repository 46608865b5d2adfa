// An item tooltip drawn by the holder on the device and read back: the frame grows to the item's lines
// and opens where the placement rules put it.
#include "ItemTooltipTables.h"
#include "TooltipTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng_records.h"
#include "client/windows/hud/cTooltipMng.h"

#include "support/ui/DeviceTestSupport.h"

#include <string>

namespace test {
namespace {

constexpr uint32_t kFrameColour = 0x2040A0;

class ItemTooltipDeviceTest : public DeviceTest<TooltipTest, 1024, 768> {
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

TEST_F(ItemTooltipDeviceTest, TheFrameGrowsToTheItemsLines)
{
    sTOOLTIP_TABLES kData;
    kData.kItems = {MakeItem(7001, L"Potion", 40)};
    TooltipTableSet kTables(kData);
    cTooltipMng kHolder;
    kHolder.Create();
    cTooltip* pTooltip = kHolder.GetTooltip();
    // A slot at (100, 100), 32 x 32, left of the centre: the frame opens at (132, 100).
    pTooltip->SetTooltip(100, 100, 32, 32, 310, cTooltip::KIND_ITEM, 7001, 0, 50);
    g_dGameTime += 1.0;
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] {
        pTooltip->SetTooltip(100, 100, 32, 32, 310, cTooltip::KIND_ITEM, 7001, 0, 50);
        kHolder.Update(0.016f);
        kHolder.Render();
    });
    ASSERT_NE(spPixels, nullptr);
    const CsPoint kSize = pTooltip->GetFrameSize();
    EXPECT_GE(kSize.x, 310) << "at least the minimum width";
    EXPECT_GT(kSize.y, 60) << "the icon, type and grade lines";
    EXPECT_EQ(pTooltip->GetDrawnPos().x, 132);
    const int nRight = 132 + kSize.x - 4;
    const int nBottom = 100 + kSize.y - 4;
    EXPECT_TRUE(PixelNear(*spPixels, nRight, nBottom, kFrameColour, 2)) << "the frame's bottom-right corner";
    EXPECT_TRUE(PixelNear(*spPixels, nRight, 104, kFrameColour, 2)) << "its top-right corner";
    EXPECT_TRUE(PixelNear(*spPixels, nRight, nBottom + 8, 0x000000)) << "below the frame";
}

} // namespace
} // namespace test
