// The seal popups drawn on the device and read back on a 1024 x 768 screen: the 317 x 247 frame at
// (screen width / 2, screen height / 2 - 123) for both the unsealing (139) and the resealing (140) popup.
#include "client/windows/character/cCardIdentify.h"
#include "client/windows/character/cCardReSeal.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

// Builds each popup, draws it alone on a black screen and checks a few pixels inside and just
// outside its frame. The background picture is written to the test folder before a popup is
// created, and both popup types go through the same ExpectFrame, so they are held to one place and
// one size.
constexpr uint32_t kFrameBack = 0x506070;

class cSealCardPopupDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        // A fatal failure or a skip in the base SetUp ends that function alone, so it has to be
        // asked for here before the folder is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Accessory\\Enchant\\Enchant_BG.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kFrameBack; });
    }

    void ExpectFrame(cSealCardPopup& kPopup)
    {
        NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] { kPopup.Render(); });
        ASSERT_NE(spPixels, nullptr);
        const CsPoint kAt = kPopup.GetRootClient();
        EXPECT_EQ(kAt.x, 512);
        EXPECT_NEAR(kAt.y, 261, 1);
        const auto x = static_cast<uint32_t>(kAt.x);
        const auto y = static_cast<uint32_t>(kAt.y);
        // The picture is 16 x 16 in a single colour, so finding it at 243 down and 313 across
        // shows that it covers the whole frame and is not drawn at its own size.
        EXPECT_TRUE(PixelNear(*spPixels, x + 3, y + 243, kFrameBack, 2)) << "the frame's bottom left";
        EXPECT_TRUE(PixelNear(*spPixels, x + 313, y + 60, kFrameBack, 2)) << "its right edge";
        EXPECT_TRUE(PixelNear(*spPixels, x - 2, y + 100, 0x000000)) << "nothing left of it";
        EXPECT_TRUE(PixelNear(*spPixels, x + 100, y + 250, 0x000000)) << "nothing below it";
    }
};

TEST_F(cSealCardPopupDeviceTest, TheUnsealingPopupsFrameSitsRightOfTheScreensCentre)
{
    auto pPopup = std::make_unique<cCardIdentify>();
    pPopup->Create(0);
    ExpectFrame(*pPopup);
}

TEST_F(cSealCardPopupDeviceTest, TheResealingPopupSharesTheFrame)
{
    auto pPopup = std::make_unique<cCardReSeal>();
    pPopup->Create(0);
    ExpectFrame(*pPopup);
}

} // namespace
} // namespace test
