// The friend window drawn on the device and read back on a 1024 x 768 screen: its frame centred, the
// tabs above it, and nothing outside.
#include "client/windows/social/cFriendList.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

namespace test {
namespace {

// Puts two solid-colour textures on disk, renders the window once over a black clear colour and
// samples single pixels of the result. A textured point must show its texture's colour, and a
// point outside must still show black, so the samples check both placement and extent.
constexpr uint32_t kFrameColour = 0x3060A0;
constexpr uint32_t kTabColour = 0xA08020;

class FriendListDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        // A fatal failure or skip in the base only leaves the base's own SetUp, so it has to be
        // checked again here before any texture is written.
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto Solid = [](uint32_t nColour) {
            return [nColour](uint32_t, uint32_t) { return 0xFF000000u | nColour; };
        };
        WriteTgaOf(m_kFolder, "FriendList\\FriendWin.tga", 413, 252, Solid(kFrameColour));
        WriteTgaOf(m_kFolder, "System\\Btn_Radio2.tga", 68, 104, Solid(kTabColour));
    }
    void TearDown() override
    {
        // The window's textures go before the device does.
        m_kWindow.Destroy();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    cFriendList m_kWindow;
};

TEST_F(FriendListDeviceTest, TheFrameIsDrawnCentredWithItsTabsAboveIt)
{
    m_kWindow.Open(0, false);
    const CsPoint kRoot = m_kWindow.GetRootClient();
    // 512 - 206 = 306 and 384 - 141 = 243; 206 is half the 413-pixel frame texture, rounded down.
    ASSERT_EQ(kRoot, (CsPoint{1024 / 2 - 206, 768 / 2 - 141}));
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_kWindow.Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 200, kRoot.y + 245, kFrameColour, 2)) << "the frame";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 19 + 4, kRoot.y - 23 + 3, kTabColour, 2)) << "the friend tab";
    // 87 is 19 plus the 68-pixel width of the tab texture.
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 87 + 64, kRoot.y - 23 + 3, kTabColour, 2)) << "the block tab";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x + 300, kRoot.y - 10, 0x000000)) << "nothing right of the tabs";
    EXPECT_TRUE(PixelNear(*spPixels, kRoot.x - 3, kRoot.y + 100, 0x000000)) << "nothing left of the frame";
}

} // namespace
} // namespace test
