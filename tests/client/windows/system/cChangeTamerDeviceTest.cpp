// The tamer change window drawn on the device with a row chosen: the selection bar's picture stands
// under the first row, at window offset (2, 29), over the window's background.
#include "client/windows/system/cChangeTamer.h"

#include "support/ui/DeviceTestSupport.h"

#include <memory>

namespace test {
namespace {

// Both colours are packed as 0xRRGGBB; the lambdas in SetUp add the opaque alpha byte when they
// write the pictures.
constexpr uint32_t kBackground = 0x203040;
constexpr uint32_t kSelectionBar = 0xC08020;
constexpr CsPoint kWindow{200, 262};

class cChangeTamerDeviceTest : public DeviceTest<UITest, 1024, 768>
{
protected:
    void SetUp() override
    {
        // The base fixture goes first. When it failed or was skipped, the body returns before it
        // writes any picture.
        DeviceTest<UITest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A picture of one flat colour looks the same however it is stretched, so the test can
        // compare single pixels.
        WriteTgaOf(m_kFolder, "_Etc\\ChangeTamer_Win.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kBackground; });
        WriteTgaOf(m_kFolder, "Talk\\Common_Seletbar.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kSelectionBar; });
    }
    void TearDown() override
    {
        // The window is destroyed while the base fixture's device still exists.
        m_pWindow.reset();
        DeviceTest<UITest, 1024, 768>::TearDown();
    }

    std::unique_ptr<cChangeTamer> m_pWindow;
};

TEST_F(cChangeTamerDeviceTest, TheSelectionBarLiesUnderTheChosenRow)
{
    m_pWindow = std::make_unique<cChangeTamer>();
    m_pWindow->Create(0);
    ASSERT_EQ(m_pWindow->GetRootClient(), kWindow);
    m_pWindow->Select(0);
    ASSERT_NE(m_pWindow->GetSelected(), nullptr);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);

    // With the window at (200, 262) the bar starts at (202, 291). The probes at (203, 292) and
    // (402, 337) must both show its colour, while (302, 351) already lies in the second row.
    const uint32_t x = kWindow.x + 2;
    const uint32_t y = kWindow.y + 29;
    EXPECT_TRUE(PixelNear(*spPixels, x + 1, y + 1, kSelectionBar, 2)) << "the bar's upper left";
    EXPECT_TRUE(PixelNear(*spPixels, x + 200, y + 46, kSelectionBar, 2)) << "the bar's lower right";
    EXPECT_TRUE(PixelNear(*spPixels, x + 100, y + 60, kBackground, 2)) << "the second row is not chosen";
    EXPECT_TRUE(PixelNear(*spPixels, kWindow.x + 5, kWindow.y + 10, kBackground, 2)) << "above the rows";
    EXPECT_TRUE(PixelNear(*spPixels, kWindow.x - 3, kWindow.y + 100, 0x000000)) << "left of the window";
}

} // namespace
} // namespace test
