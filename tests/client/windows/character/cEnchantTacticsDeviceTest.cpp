// The partner enchant window drawn on the device and read back: its frame at (150, 65) with the enchant
// panel inside, and while a request waits the dimming layer over the frame.
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/cEnchantTactics.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <memory>

namespace test {
namespace {

constexpr uint32_t kFrameBack = 0x3060A0;
constexpr uint32_t kPanelBack = 0xC08020;
// The frame under the layer of grey 0.2 at alpha 0.5.
constexpr uint32_t kDimmedFrame = ((0x30 + 51) / 2) << 16 | ((0x60 + 51) / 2) << 8 | ((0xA0 + 51) / 2);

class cEnchantTacticsDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "EnchantTactics\\Win.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kFrameBack; });
        WriteTgaOf(m_kFolder, "EnchantTactics\\Enchant_Win.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kPanelBack; });
        cString::CreateElementPools();
        cStringParser::Create();
        m_pWindow = std::make_unique<cEnchantTactics>();
        m_pWindow->Create(0);
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pWindow.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<cEnchantTactics> m_pWindow;
};

TEST_F(cEnchantTacticsDeviceTest, TheFrameAndTheEnchantPanelAreDrawnAndDimmedWhileWaiting)
{
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 150 + 440, 65 + 120, kFrameBack, 2)) << "the frame";
    EXPECT_TRUE(PixelNear(*spPixels, 149, 65 + 120, 0x000000)) << "nothing left of (150, 65)";
    EXPECT_TRUE(PixelNear(*spPixels, 150 + 20 + 100, 65 + 75 + 10, kPanelBack, 2)) << "the enchant panel";

    m_pWindow->SetEnableWindow(false);
    spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 150 + 440, 65 + 120, kDimmedFrame, 3)) << "the dimming layer over the frame";
}

} // namespace
} // namespace test
