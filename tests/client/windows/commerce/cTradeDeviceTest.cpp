// The trade window drawn on the device and read back on a 1024 x 768 screen: both panels at their
// design places, the close button, and the own mask over the own slots once the own offer is locked.
#include "TradeTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/cTrade.h"
#include "support/ui/DeviceTestSupport.h"

namespace test {
namespace {

// Stands solid-colour images in for the window's pictures, so that one pixel tells which picture
// was drawn at a point. The fixture writes the images once its base is set up. The test then
// renders the window, samples points counted from its root, locks the own side and renders again
// to see the mask cover one panel only.
constexpr uint32_t kPartnerColour = 0x2050C0;
constexpr uint32_t kMineColour = 0xC05020;
constexpr uint32_t kMaskColour = 0x808080;
constexpr uint32_t kCloseColour = 0x30A040;

class cTradeDeviceTest : public DeviceTest<TradeTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<TradeTest, 1024, 768>::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be asked for here before any image is written.
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [](uint32_t nColour) {
            // The top byte makes each pixel opaque: 0x2050C0 is written as 0xFF2050C0.
            return [nColour](uint32_t, uint32_t) { return 0xFF000000u | nColour; };
        };
        WriteTgaOf(m_kFolder, "Trade\\TargetWin.tga", 225, 365, Solid(kPartnerColour));
        WriteTgaOf(m_kFolder, "Trade\\MyWin.tga", 225, 365, Solid(kMineColour));
        WriteTgaOf(m_kFolder, "Trade\\Mask.tga", 206, 246, Solid(kMaskColour));
        WriteTgaOf(m_kFolder, "System\\Ch_Close.tga", 16, 64, Solid(kCloseColour));
    }
    void TearDown() override
    {
        // The interface goes while the base fixture still stands, because its windows hold
        // textures of the device.
        cGameInterface::DestroyGameIF();
        DeviceTest<TradeTest, 1024, 768>::TearDown();
    }
};

TEST_F(cTradeDeviceTest, BothPanelsAreDrawnAndTheOwnMaskCoversTheLockedOffer)
{
    StartTrade();
    cTrade* pTrade = Window();
    ASSERT_NE(pTrade, nullptr);
    const CsPoint kRoot = pTrade->GetRootClient();
    ASSERT_EQ(kRoot, (CsPoint{210, 77}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pTrade] { pTrade->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 100, kRoot.y + 150, kPartnerColour, 2)) << "the partner panel";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 330, kRoot.y + 150, kMineColour, 2)) << "the own panel, unmasked";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 426 + 8, kRoot.y + 8 + 8, kCloseColour, 2)) << "the close button";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x - 5, kRoot.y + 200, 0x000000)) << "nothing left of the window";

    Locked(kOwnUID, 1);
    // The pixels read before are a picture of the old state, so the lock needs a second frame to
    // show.
    spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pTrade] { pTrade->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 330, kRoot.y + 150, kMaskColour, 2)) << "the own mask";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 100, kRoot.y + 150, kPartnerColour, 2)) << "the partner unmasked";
}

} // namespace
} // namespace test
