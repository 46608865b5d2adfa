// A message box drawn on the device over a cleared screen and read back: its background texture fills
// the box, and the title's light strokes show in the strip above the separator.
#include "client/windows/common/cMessageBox.h"

#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

namespace test {
namespace {

constexpr uint32_t kBackground = 0x3060A0;
constexpr uint32_t kSeparator = 0x808080;

class cMessageBoxDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Control_G\\MessageBox\\MessageBoxBack.tga", 8, 8,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kBackground; });
        WriteTgaOf(m_kFolder, "Control_G\\MessageBox\\Line.tga", 8, 1,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kSeparator; });
        cString::CreateElementPools();
        cStringParser::Create();
    }
    void TearDown() override
    {
        // The boxes' textures go before the device does.
        g_MessageBoxList.CloseAll(false);
        if (g_pStringParser != nullptr) {
            cStringParser::Destroy();
            cString::DestroyElementPools();
        }
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }
};

TEST_F(cMessageBoxDeviceTest, ABoxShowsItsBackgroundAndItsTitle)
{
    const cMessageBox* pBox = g_MessageBoxList.ShowBox(L"TITLE", L"", 500, 4);
    ASSERT_NE(pBox, nullptr);
    const CsPoint kPos = pBox->GetRootClient();
    const CsPoint kSize = pBox->GetRootSize();

    NiPixelDataPtr spPixels =
        DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [] { g_MessageBoxList.RenderAll(); });
    ASSERT_NE(spPixels, nullptr);

    const uint32_t x = static_cast<uint32_t>(kPos.x + kSize.x / 2);
    const uint32_t y = static_cast<uint32_t>(kPos.y + kSize.y / 2);
    EXPECT_TRUE(PixelNear(*spPixels, x, y, kBackground, 2)) << "the box's centre";
    EXPECT_TRUE(PixelNear(*spPixels, static_cast<uint32_t>(kPos.x) - 4, y, 0x000000)) << "left of the box";

    // Light title strokes in the strip between the top edge and the separator.
    int nLight = 0;
    for (int r = kPos.y + 1; r < kPos.y + 25; ++r) {
        for (int c = kPos.x + kSize.x / 2 - 40; c < kPos.x + kSize.x / 2 + 40; ++c) {
            const uint32_t uRgb = RgbAt(*spPixels, static_cast<uint32_t>(c), static_cast<uint32_t>(r));
            if ((uRgb & 0xFF) > 0xC0 && ((uRgb >> 8) & 0xFF) > 0xC0 && ((uRgb >> 16) & 0xFF) > 0xC0)
                ++nLight;
        }
    }
    EXPECT_GT(nLight, 10) << "title pixels";
    EXPECT_TRUE(PixelNear(*spPixels, x, static_cast<uint32_t>(kPos.y + 25), kSeparator, 2)) << "the separator";
}

} // namespace
} // namespace test
