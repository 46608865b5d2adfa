// An item tooltip and a skill tooltip drawn by the holder on the device and read back: the frame grows to
// the lines and opens where the placement rules put it.
#include "ItemTooltipTables.h"
#include "TooltipTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/windows/common/cTooltipMng.h"

#include "support/ui/DeviceTestSupport.h"

#include <cwchar>
#include <string>

namespace test {
namespace {

// Far enough from the black clear colour that one pixel tells whether the frame covers a spot.
constexpr uint32_t kFrameColour = 0x2040A0;

// Draws on a 1024 x 768 device, so the screen centre that decides the tooltip's direction lies at
// (512, 384).
class ItemTooltipDeviceTest : public DeviceTest<TooltipTest, 1024, 768> {
protected:
    void SetUp() override
    {
        // The base set-up may fail or skip. A fatal failure there only ends its own function, so
        // the result is checked before the folder is written to.
        DeviceTest<TooltipTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // All nine frame pieces get the same opaque colour, so a pixel test holds whichever piece
        // happens to cover the spot.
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
    // The tooltip is asked for before and after the clock moves on by a second, so by the drawn
    // frame it has been wanted for that long.
    g_dGameTime += 1.0;
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] {
        // The request is repeated within the frame and comes before Update and Render, so both
        // work on a current one.
        pTooltip->SetTooltip(100, 100, 32, 32, 310, cTooltip::KIND_ITEM, 7001, 0, 50);
        kHolder.Update(0.016f);
        kHolder.Render();
    });
    ASSERT_NE(spPixels, nullptr);
    const CsPoint kSize = pTooltip->GetFrameSize();
    EXPECT_GE(kSize.x, 310) << "at least the minimum width";
    EXPECT_GT(kSize.y, 60) << "the icon, type and grade lines";
    EXPECT_EQ(pTooltip->GetDrawnPos().x, 132);
    // Test points lie 4 pixels inside the edge: with a width of 310 the frame spans x 132 to 442
    // and the point is 438.
    const int nRight = 132 + kSize.x - 4;
    const int nBottom = 100 + kSize.y - 4;
    EXPECT_TRUE(PixelNear(*spPixels, nRight, nBottom, kFrameColour, 2)) << "the frame's bottom-right corner";
    EXPECT_TRUE(PixelNear(*spPixels, nRight, 104, kFrameColour, 2)) << "its top-right corner";
    // 8 below a point 4 inside the edge is 4 pixels past the frame, where the clear colour must
    // remain.
    EXPECT_TRUE(PixelNear(*spPixels, nRight, nBottom + 8, 0x000000)) << "below the frame";
}

TEST_F(ItemTooltipDeviceTest, ASkillTooltipOpensTowardsTheCentre)
{
    sTOOLTIP_TABLES kData;
    // The fields filled in here each feed a line of the tooltip, which is what pushes the height
    // past 100.
    CsSkillMng::sINFO kSkill = MakeSkill(2002);
    std::wcsncpy(kSkill.szName, L"Bite", 31);
    std::wcsncpy(kSkill.szDesc, L"Bites hard.", 255);
    kSkill.nCol37 = 3;
    kSkill.nUseRequire1 = 30;
    kSkill.nUseRequire2 = 40;
    kSkill.nCol30 = 1;
    kSkill.fCooldownMs = 5000.0f;
    kData.kSkills = {kSkill};
    TooltipTableSet kTables(kData);
    cTooltipMng kHolder;
    kHolder.Create();
    cTooltip* pTooltip = kHolder.GetTooltip();
    // A slot at (900, 600), 32 x 32: the frame ends at x 900 and its bottom at 632.
    pTooltip->SetTooltip(900, 600, 32, 32, 250, cTooltip::KIND_SKILL_SECOND, 2002, 0);
    // As in the item test, a second passes between the first request and the drawn frame.
    g_dGameTime += 1.0;
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] {
        pTooltip->SetTooltip(900, 600, 32, 32, 250, cTooltip::KIND_SKILL_SECOND, 2002, 0);
        kHolder.Update(0.016f);
        kHolder.Render();
    });
    ASSERT_NE(spPixels, nullptr);
    const CsPoint kSize = pTooltip->GetFrameSize();
    EXPECT_GE(kSize.x, 250);
    EXPECT_GT(kSize.y, 100) << "the title, level, two costs, cooldown and description";
    // Right of the centre the frame opens to the left of the slot: with a width of 250 it starts
    // at 650 and ends at 900. Vertically it ends at the slot's lower edge, 600 + 32 = 632.
    EXPECT_EQ(pTooltip->GetDrawnPos().x, 900 - kSize.x);
    EXPECT_EQ(pTooltip->GetDrawnPos().y, 632 - kSize.y);
    EXPECT_TRUE(PixelNear(*spPixels, 900 - 4, 632 - 4, kFrameColour, 2)) << "the frame's bottom-right corner";
    EXPECT_TRUE(PixelNear(*spPixels, 900 - kSize.x + 4, 632 - kSize.y + 4, kFrameColour, 2)) << "its top-left";
    // The slot itself is not drawn, so the pixel 8 right of the frame's end shows the clear
    // colour.
    EXPECT_TRUE(PixelNear(*spPixels, 900 + 8, 632 - 4, 0x000000)) << "right of the frame";
}

} // namespace
} // namespace test
