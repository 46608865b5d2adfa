// The evolution store window drawn on the device and read back: its frame at (273, 221) on a 1024 x 768
// screen, and the red shortfall mark at alpha 0.5 over the cell of a material the player lacks (none over an
// owned one).
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/cExtraEvolutionUI.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <memory>

namespace test {
namespace {

constexpr uint32_t kFrameBack = 0x3060A0;
// Red 1, 0, 0 at alpha 0.5 over the frame.
constexpr uint32_t kMarkedCell = ((0x30 + 0xFF) / 2) << 16 | (0x60 / 2) << 8 | (0xA0 / 2);

class cExtraEvolutionUIDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "SpiritEvo\\Spirit_Main.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kFrameBack; });
        cString::CreateElementPools();
        cStringParser::Create();
        m_pWindow = std::make_unique<cExtraEvolutionUI>();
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

    std::unique_ptr<cExtraEvolutionUI> m_pWindow;
};

TEST_F(cExtraEvolutionUIDeviceTest, TheFrameStandsCentredAndAnUnownedMaterialIsMarkedRed)
{
    cEvolutionStoreContents::sMaterialData kLacking;
    kLacking.nKind = cEvolutionStoreContents::kKindItem;
    kLacking.nID = 5001;
    kLacking.nAmount = 3;
    cEvolutionStoreContents::sMaterialData kOwned;
    kOwned.nKind = cEvolutionStoreContents::kKindItem;
    kOwned.nID = 5002;
    kOwned.nAmount = 1;
    kOwned.bOwned = 1;
    cExtraEvolutionUI::ShowMaterials(m_pWindow->GetMainSlots(), {kLacking, kOwned});

    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 273 + 5, 221 + 40, kFrameBack, 2)) << "the frame's corner";
    EXPECT_TRUE(PixelNear(*spPixels, 272, 221 + 40, 0x000000)) << "nothing left of (273, 221)";
    EXPECT_TRUE(PixelNear(*spPixels, 273 + 5, 220, 0x000000)) << "nothing above it";
    // The main cells at (253, 81) in the window, 43 pixels apart.
    EXPECT_TRUE(PixelNear(*spPixels, 273 + 253 + 16, 221 + 81 + 16, kMarkedCell, 3)) << "the lacking material's mark";
    EXPECT_TRUE(PixelNear(*spPixels, 273 + 253 + 37, 221 + 81 + 16, kFrameBack, 2)) << "the gap between cells";
    EXPECT_TRUE(PixelNear(*spPixels, 273 + 253 + 43 + 16, 221 + 81 + 16, kFrameBack, 2)) << "no mark over an owned one";
}

} // namespace
} // namespace test
