// The tamer status window drawn on the device and read back: its tamer tab's background at its design
// place, and the deletion dialog of the password edition centred across the screen's width.
#include "client/shell/CServiceConfig.h"
#include "client/ui/cString.h"
#include "client/windows/character/cTamerStatus.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <memory>

namespace test {
namespace {

constexpr uint32_t kTamerBack = 0x2050A0;
constexpr uint32_t kDialogBack = 0xA04020;

class cTamerStatusDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "TamerStatus\\Tamer_Win.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kTamerBack; });
        WriteTgaOf(m_kFolder, "CharSelect\\DeleteChar.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kDialogBack; });
        cString::CreateElementPools();
        m_pWindow = std::make_unique<cTamerStatus>();
        m_pWindow->Create(0);
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pWindow.reset();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<cTamerStatus> m_pWindow;
    CServiceConfig m_kConfig;
};

TEST_F(cTamerStatusDeviceTest, TheWindowStandsAtItsDesignPlaceAndTheDialogAcrossTheScreensMiddle)
{
    m_kConfig.SetCountry(2);
    m_pWindow->OpenDeleteDialog(0);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 105, 130, kTamerBack, 2)) << "the tamer tab's background at (100, 100)";
    EXPECT_TRUE(PixelNear(*spPixels, 95, 130, 0x000000)) << "nothing left of the window";
    EXPECT_TRUE(PixelNear(*spPixels, 372, 155, kDialogBack, 2)) << "the dialog at x = (1024 - 283) / 2";
    EXPECT_TRUE(PixelNear(*spPixels, 367, 155, 0x000000)) << "nothing left of the dialog";
    m_pWindow->CloseDeleteDialog();
}

} // namespace
} // namespace test
