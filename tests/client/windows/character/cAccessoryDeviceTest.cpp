// The accessory window drawn on the device and read back: the appraisal bar's background below the middle
// of the screen, and the enchant mode's frame centred with its two empty slot frames while idle.
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/cAccessory.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <memory>

namespace test {
namespace {

constexpr uint32_t kBarBack = 0x3060A0;
constexpr uint32_t kFrameBack = 0x205080;
constexpr uint32_t kSlotFrame = 0xC08020;

class cAccessoryDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Accessory\\Identify\\Identify_BarBG.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kBarBack; });
        WriteTgaOf(m_kFolder, "Accessory\\Enchant\\Enchant_BG.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kFrameBack; });
        WriteTgaOf(m_kFolder, "Accessory\\Enchant\\Enchant_Slot.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kSlotFrame; });
        cString::CreateElementPools();
        cStringParser::Create();
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pWindow.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<cAccessory> m_pWindow;
};

TEST_F(cAccessoryDeviceTest, TheAppraisalBarAndTheEnchantFrameWithItsSlotsAreDrawn)
{
    m_pWindow = std::make_unique<cAccessory>();
    m_pWindow->Create(0);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The window at (1024 / 2 - 96, 768 / 2 + 100); the bar background at (0, 20), the bar from x 5.
    EXPECT_TRUE(PixelNear(*spPixels, 416 + 2, 484 + 40, kBarBack, 2)) << "the bar's background";
    EXPECT_TRUE(PixelNear(*spPixels, 416 + 2, 484 + 10, 0x000000)) << "nothing above it";

    m_pWindow = std::make_unique<cAccessory>();
    m_pWindow->Create(1);
    spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The window at (1024 / 2 - 158, 768 / 2 - 123); the slot frames at (80, 99) and (196, 99), 42 wide.
    EXPECT_TRUE(PixelNear(*spPixels, 354 + 10, 261 + 230, kFrameBack, 2)) << "the frame";
    EXPECT_TRUE(PixelNear(*spPixels, 354 + 82, 261 + 101, kSlotFrame, 2)) << "the accessory's slot frame";
    EXPECT_TRUE(PixelNear(*spPixels, 354 + 236, 261 + 139, kSlotFrame, 2)) << "the stone's slot frame";
}

} // namespace
} // namespace test
