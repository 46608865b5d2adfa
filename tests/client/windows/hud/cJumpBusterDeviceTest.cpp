// The teleport list drawn on the device and read back: the selection bar stands behind the chosen world's
// line and nowhere else.
#include "FinderTestSupport.h"

#include "client/windows/hud/cJumpBuster.h"
#include "support/net/game/GameTables.h"
#include "support/ui/DeviceTestSupport.h"

namespace test {
namespace {

// Both textures are filled with one opaque colour, so a single pixel read back tells which of the
// two was drawn there.
constexpr uint32_t kBack = 0x203040;
constexpr uint32_t kBar = 0xA03020;
constexpr int kItem = 5001;

class cJumpBusterDeviceTest : public DeviceTest<FinderTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        // A fatal failure or skip in the base SetUp returns from that function alone, so it is
        // checked here before files are written and tables used.
        DeviceTest<FinderTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "JumpBuster\\Win.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kBack; });
        WriteTgaOf(m_kFolder, "Talk\\Common_Seletbar.tga", 8, 8, [](uint32_t, uint32_t) { return 0xFF000000u | kBar; });
        ASSERT_TRUE(m_kTables.bLoaded);
        ASSERT_TRUE(m_kBoosters.Loaded());
        for (int32_t nMap : {10, 30})
            ASSERT_TRUE(m_kData.GetMapOpen().OpenMap(nMap));
    }
    void TearDown() override
    {
        // The windows' textures go before the device does.
        m_pManager.reset();
        DeviceTest<FinderTest, 1024, 768>::TearDown();
    }

    WorldTables m_kTables{{{1, L"One", {{10, L"Ten"}}}, {3, L"Three", {{30, L"Thirty"}}}}};
    JumpBoosterTable m_kBoosters{{{kItem, {10, 30}}}};
};

TEST_F(cJumpBusterDeviceTest, TheSelectionBarIsDrawnBehindTheChosenWorldsLine)
{
    auto* pWindow = static_cast<cJumpBuster*>(m_pManager->Manager().OpenWindow(cJumpBuster::kWindowType, 0, kItem));
    ASSERT_NE(pWindow, nullptr);
    const CsPoint kRoot = pWindow->GetRootClient();
    const cStringList& kWorlds = pWindow->GetList(cJumpBuster::LIST_WORLD);
    ASSERT_EQ(kWorlds.GetSize(), 2);
    const int nTop = kRoot.y + cJumpBuster::kHitTop;
    for (const int nState : {CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP})
        MouseOnLine(*pWindow, kWorlds, kRoot.x + cJumpBuster::kHitX[0], nTop, cJumpBuster::kLineGap, 1, nState);
    ASSERT_EQ(pWindow->GetSelectedIndex(cJumpBuster::LIST_WORLD), 1);

    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pWindow] { pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    const auto x = static_cast<uint32_t>(kRoot.x + cJumpBuster::kHitX[0] + 180);
    const auto ySelected = static_cast<uint32_t>(kWorlds.GetStringPosY(nTop, 1, cJumpBuster::kLineGap) + 20);
    const auto yOther = static_cast<uint32_t>(kWorlds.GetStringPosY(nTop, 0, cJumpBuster::kLineGap) + 8);
    EXPECT_TRUE(PixelNear(*spPixels, x, ySelected, kBar, 6)) << "the bar behind the chosen line";
    EXPECT_TRUE(PixelNear(*spPixels, x, yOther, kBack, 6)) << "the window behind the other line";
}

} // namespace
} // namespace test
