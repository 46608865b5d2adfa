// The partner status window drawn on the device and read back: its partner tab's background at its
// design place and the experience bar filled in proportion to the experience the level needs.
#include "PelkoStatusTestSupport.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <memory>

namespace test {
namespace {

constexpr uint32_t kPartnerBack = 0x2050A0;
constexpr uint32_t kBarColour = 0x20C040;

class cPelkoStatusDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "PelkoStatus\\Pelko_Win.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kPartnerBack; });
        WriteTgaOf(m_kFolder, "PelkoStatus\\Nimb_ExpBar.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kBarColour; });
        m_pWorld = std::make_unique<PelkoDeviceWorld>(kBase);
        m_pWorld->Partner().GetUserStat()->SetExp(100);  // level 10 needs 200
        m_pWindow = &m_pWorld->MakeWindow();
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pWorld.reset();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<PelkoDeviceWorld> m_pWorld;
    cPelkoStatus* m_pWindow = nullptr;
};

TEST_F(cPelkoStatusDeviceTest, TheWindowStandsAtItsDesignPlaceWithItsBarHalfFilled)
{
    // The build set the bar once from the partner.
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 105, 300, kPartnerBack, 2)) << "the partner tab's background at (100, 100)";
    EXPECT_TRUE(PixelNear(*spPixels, 95, 300, 0x000000)) << "nothing left of the window";
    // The bar's row: 159 pixels from x 283, filled over the first half.
    const uint32_t y = 100 + 117;
    int nFilled = 0;
    for (uint32_t x = 283; x < 283 + 159; ++x)
        if (PixelNear(*spPixels, x, y, kBarColour, 8))
            ++nFilled;
    EXPECT_NEAR(nFilled, 79, 1) << "half of 159 pixels";
    EXPECT_TRUE(PixelNear(*spPixels, 283 + 20, y, kBarColour, 8));
    EXPECT_TRUE(PixelNear(*spPixels, 283 + 140, y, kPartnerBack, 8)) << "the background beyond the fill";
}

} // namespace
} // namespace test
