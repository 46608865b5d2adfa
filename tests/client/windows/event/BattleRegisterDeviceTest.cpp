// The battle registration screen drawn on the device over a cleared background on a 1024 x 768 screen:
// the top band across the top.
#include "BattleScreenTestSupport.h"

#include "client/windows/event/battle/CBattleRegister.h"
#include "support/ui/DeviceTestSupport.h"

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr uint32_t kBandColour = 0x3070B0;

class BattleRegisterDeviceTest : public DeviceTest<BattleScreenTest, 1024, 768>
{
};

TEST_F(BattleRegisterDeviceTest, TheTopBandIsDrawnAcrossTheTop)
{
    WriteTgaOf(UITest::m_kFolder, "Battle\\Common\\battle_bg_top.tga", 64, 64,
               [](uint32_t, uint32_t) { return 0xFF000000u | kBandColour; });
    LoadBattleTable({{1, 1, 1, kMapID}}, {kTall});
    OpenRegistration();
    {
        CBattleRegister kScreen;
        ASSERT_TRUE(kScreen.BindContents());
        kScreen.Build();
        NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] { kScreen.Render(); });
        ASSERT_NE(spPixels, nullptr);
        EXPECT_TRUE(PixelNear(*spPixels, 10, 10, kBandColour, 2)) << "the top band";
        EXPECT_TRUE(PixelNear(*spPixels, 1000, 300, 0x000000)) << "the cleared background below it";
    }
}

} // namespace
} // namespace test
