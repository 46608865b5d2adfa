// The announcement banner drawn on the device and read back: its background stands 212 pixels left of
// the window, as wide as 1000 pixels and 50 taller than the text.
#include "client/windows/hud/cPublicity.h"

#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

namespace test {
namespace {

// Colour without alpha, as PixelNear compares it; the texture writer adds 0xFF000000 to make it
// opaque.
constexpr uint32_t kBackground = 0x2050A0;

class cPublicityDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The picture has to be in the folder before the banner is created and drawn.
        WriteTgaOf(m_kFolder, "CommonUI\\bg_notice.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kBackground; });
        cString::CreateElementPools();
        cStringParser::Create();
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp. The parser is created last there, so its
        // pointer tells whether there is anything to destroy.
        if (g_pStringParser != nullptr) {
            cStringParser::Destroy();
            cString::DestroyElementPools();
        }
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }
};

TEST_F(cPublicityDeviceTest, TheBackgroundStandsLeftOfTheWindowBehindTheText)
{
    cPublicity kBanner;
    kBanner.Create(0);
    kBanner.LayoutText(L"Announcement");
    const CsPoint kRoot = kBanner.GetTotalRootClient();
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] { kBanner.Render(); });
    ASSERT_NE(spPixels, nullptr);
    const auto At = [](int x, int y) { return std::make_pair(static_cast<uint32_t>(x), static_cast<uint32_t>(y)); };
    // Each probe keeps 4 pixels from an edge, so a small blur there does not matter. With the root
    // at x = 400 the background begins at 188, and the probes read 192 inside and 184 outside.
    const auto [bx, by] = At(kRoot.x - 212 + 4, kRoot.y + 4);
    EXPECT_TRUE(PixelNear(*spPixels, bx, by, kBackground, 3)) << "the background's left end";
    const auto [ox, oy] = At(kRoot.x - 212 - 4, kRoot.y + 4);
    EXPECT_TRUE(PixelNear(*spPixels, ox, oy, 0x000000)) << "nothing left of it";
    const auto [ux, uy] = At(kRoot.x + 10, kRoot.y - 4);
    EXPECT_TRUE(PixelNear(*spPixels, ux, uy, 0x000000)) << "nothing above it";
    // The banner lets go of its resources before TearDown takes the device away.
    kBanner.Destroy();
}

} // namespace
} // namespace test
