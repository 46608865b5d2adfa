// The web window drawn on the device and read back on a 1024 x 768 screen: the frame's centre piece and
// the close button where the ranking request places them, nothing outside the frame.
#include "WebWinTestSupport.h"

#include "client/windows/commerce/cWebWin.h"
#include "support/ui/DeviceTestSupport.h"

namespace test {
namespace {

constexpr uint32_t kFrameColour = 0x3060A0;
constexpr uint32_t kCentreColour = 0x20A050;
constexpr uint32_t kCloseColour = 0xC02020;

class cWebWinDeviceTest : public DeviceTest<WebWinTest, 1024, 768>
{
protected:
    void SetUp() override
    {
        DeviceTest<WebWinTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [](uint32_t nColour) {
            return [nColour](uint32_t, uint32_t) { return 0xFF000000u | nColour; };
        };
        for (int nPart = 1; nPart <= 9; ++nPart) {
            WriteTgaOf(m_kFolder, "Control_G\\Popup\\WebDlg" + std::to_string(nPart) + ".tga", 32, 32,
                       Solid(nPart == 5 ? kCentreColour : kFrameColour));
        }
        WriteTgaOf(m_kFolder, "System\\Ch_Close.tga", 16, 64, Solid(kCloseColour));
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_pManager.reset();
        DeviceTest<WebWinTest, 1024, 768>::TearDown();
    }
};

TEST_F(cWebWinDeviceTest, TheFrameAndItsCloseButtonAreDrawnWhereTheRequestPlacesThem)
{
    ASSERT_TRUE(cWebWin::OpenRankingPage(L"a"));
    cWebWin* pWindow = WebWindow();
    ASSERT_NE(pWindow, nullptr);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pWindow] { pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 50 + 8, 200 + 300, kFrameColour, 2)) << "the left edge";
    EXPECT_TRUE(PixelNear(*spPixels, 50 + 208, 200 + 300, kCentreColour, 2)) << "the centre";
    EXPECT_TRUE(PixelNear(*spPixels, 50 + 416 - 25 + 8, 207 + 8, kCloseColour, 2)) << "the close button";
    EXPECT_TRUE(PixelNear(*spPixels, 40, 300, 0x000000)) << "nothing left of the frame";
    EXPECT_TRUE(PixelNear(*spPixels, 600, 300, 0x000000)) << "nothing right of the frame";
}

} // namespace
} // namespace test
