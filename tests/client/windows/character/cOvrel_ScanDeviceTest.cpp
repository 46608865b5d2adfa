// The egg scan window drawn on the device and read back: its frame at (150, 165) and, 0.75 s into a scan,
// the bar filled over half of its 171 pixels.
#include "OvrelTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/ui/cProgressBar.h"

#include "support/ui/DeviceTestSupport.h"

namespace test {
namespace {

constexpr uint32_t kFrameBack = 0x203040;
constexpr uint32_t kBarColour = 0xF0E020;
constexpr CsPoint kWindowAt{150, 165};
constexpr CsPoint kBarAt{61, 60};
// An odd width, so half of it is not a whole pixel: the check below expects 171 / 2 = 85.
constexpr int kBarWidth = 171;

class cOvrel_ScanDeviceTest : public DeviceTest<OvrelWindowTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<OvrelWindowTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Frame and bar get plain colours of their own, so a pixel read back tells which of the
        // two was drawn there. The files are written before a test opens the window.
        WriteTgaOf(m_kFolder, "OvrelTrade\\Ovrel_ScanWin.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kFrameBack; });
        WriteTgaOf(m_kFolder, "OvrelTrade\\Ovrel_ScanBar.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kBarColour; });
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        cGameInterface::DestroyGameIF();
        DeviceTest<OvrelWindowTest, 1024, 768>::TearDown();
    }
};

TEST_F(cOvrel_ScanDeviceTest, ThreeQuartersOfASecondIntoAScanTheBarIsHalfFull)
{
    m_pData->GetInven().SetMoney(1000, false);
    PutItem(0, kScanEgg, 2);
    cOvrel_Scan* pWindow = OpenScan();
    ASSERT_NE(pWindow, nullptr);
    pWindow->RegisterItem(0);
    pWindow->StartScan();
    // Three frames of 0.25 s make 0.75 s of the 1.5 s scan, and the bar counts in milliseconds. A
    // quarter is exact in binary, so the value can be compared with 750 without a tolerance.
    Frames(pWindow, 3, 0.25f);
    ASSERT_EQ(pWindow->GetBar()->GetValue(), 750);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pWindow] { pWindow->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, kWindowAt.x + 10, kWindowAt.y + 200, kFrameBack, 2)) << "the frame";
    // One pixel outside the frame the black of the cleared screen must still show; together with
    // the row above, this fixes the window's corner.
    EXPECT_TRUE(PixelNear(*spPixels, kWindowAt.x - 1, kWindowAt.y + 200, 0x000000)) << "nothing left of (150, 165)";
    EXPECT_TRUE(PixelNear(*spPixels, kWindowAt.x + 10, kWindowAt.y - 1, 0x000000)) << "nothing above it";
    // A row 7 pixels down inside the bar, measured from the window's corner.
    const auto y = static_cast<uint32_t>(kWindowAt.y + kBarAt.y + 7);
    int nFilled = 0;
    for (int x = 0; x < kBarWidth; ++x) {
        if (PixelNear(*spPixels, static_cast<uint32_t>(kWindowAt.x + kBarAt.x + x), y, kBarColour, 3))
            ++nFilled;
    }
    EXPECT_EQ(nFilled, kBarWidth / 2);
    // The count alone would also fit a bar filled from the right.
    EXPECT_TRUE(PixelNear(*spPixels, kWindowAt.x + kBarAt.x, y, kBarColour, 3)) << "filled from the bar's left end";
}

} // namespace
} // namespace test
