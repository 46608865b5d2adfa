// The enchant card scene drawn on Wine's device at 1024 x 768 and read back while the cards are dealt: the
// two panels at their rows and the card backs over them in the middle.
#include "KestCenterTestSupport.h"

#include "support/d3d9/RendererTestSupport.h"
#include "support/ui/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace kest_test;

namespace {

using KestCenterDeviceTest = test::DeviceTest<KestCenterTest, 1024, 768>;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

TEST_F(KestCenterDeviceTest, TheDealShowsBothPanelsAndTheCardBacks)
{
    test::WriteTgaOf(m_kFolder, "EnchantTactics\\card_base.tga", 8, 8, [](uint32_t, uint32_t) { return kRed; });
    test::WriteTgaOf(m_kFolder, "EnchantTactics\\card_base2.tga", 8, 8, [](uint32_t, uint32_t) { return kBlue; });
    for (int i = 1; i <= 20; ++i) {
        const std::string kName = std::string("EnchantTactics\\CardAni\\Card_R_") + (i < 10 ? "0" : "") +
                                  std::to_string(i) + ".tga";
        test::WriteTgaOf(m_kFolder, kName, 8, 8, [](uint32_t, uint32_t) { return kGreen; });
    }
    m_kScene.Init();
    m_kScene.StartShuffle();
    NiPixelDataPtr spScreen = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] { m_kScene.Render(); });
    ASSERT_NE(spScreen, nullptr);
    struct sPOINT
    {
        uint32_t x;
        uint32_t y;
        uint32_t uExpected;
        const char* szWhat;
    } const kPoints[] = {
        {100, 100, 0xCC0000, "the top panel (10 to 225) at alpha 0.8"},
        {100, 650, 0x0000CC, "the bottom panel (573 to 757) at alpha 0.8"},
        {500, 100, 0x00FF00, "the upper row's cards, all at 447 to 577"},
        {500, 700, 0x00FF00, "the lower row's cards from 586"},
        {100, 400, 0x000000, "nothing between the panels"},
    };
    for (const sPOINT& kPoint : kPoints)
        EXPECT_TRUE(test::PixelNear(*spScreen, kPoint.x, kPoint.y, kPoint.uExpected, 3)) << kPoint.szWhat;
    // The textures go while the device is still there.
    m_kScene.ReleaseSprites();
}

} // namespace
