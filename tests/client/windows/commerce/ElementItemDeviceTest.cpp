// The element windows drawn on the device and read back: each window's frame at its place, and the
// check window's one current button (the three share a place and only the current one draws).
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/cElementItem_Attach.h"
#include "client/windows/commerce/cElementItem_Check.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <memory>

namespace test {
namespace {

// Colours are 0xRRGGBB; the opaque alpha byte is added when the texture is written. The two differ
// from each other and from the black background, so one pixel tells which frame was drawn there,
// if any.
constexpr uint32_t kCheckBack = 0x3060A0;
constexpr uint32_t kAttachBack = 0x205080;

class ElementItemDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be checked here before the folder and device are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // With one solid colour a sampled pixel does not depend on how the 16 x 16 picture is
        // scaled to the window.
        WriteTgaOf(m_kFolder, "EI_Check\\Win.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFF000000u | kCheckBack; });
        WriteTgaOf(m_kFolder, "EI_Item\\Attach_Win.tga", 16, 16,
                   [](uint32_t, uint32_t) { return 0xFF000000u | kAttachBack; });
        cString::CreateElementPools();
        cStringParser::Create();
    }
    void TearDown() override
    {
        // The windows' textures go before the device does.
        m_pCheck.reset();
        m_pAttach.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<cElementItem_Check> m_pCheck;
    std::unique_ptr<cElementItem_Attach> m_pAttach;
};

TEST_F(ElementItemDeviceTest, BothFramesAreDrawnAtTheirPlaces)
{
    // The window is built and rendered directly, without the window manager, so nothing else is
    // drawn into the frame.
    m_pCheck = std::make_unique<cElementItem_Check>();
    m_pCheck->Create(0);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pCheck->Render(); });
    ASSERT_NE(spPixels, nullptr);
    // The sample points are relative to the window's own origin. The second lies at x + 260, five
    // pixels past the 255 wide frame, at the same height as the first.
    CsPoint kRoot = m_pCheck->GetRootClient();
    EXPECT_TRUE(PixelNear(*spPixels, static_cast<uint32_t>(kRoot.x + 10), static_cast<uint32_t>(kRoot.y + 120),
                          kCheckBack, 2))
        << "the check window's frame";
    EXPECT_TRUE(PixelNear(*spPixels, static_cast<uint32_t>(kRoot.x + 260), static_cast<uint32_t>(kRoot.y + 120),
                          0x000000))
        << "nothing right of its 255 pixels";

    m_pAttach = std::make_unique<cElementItem_Attach>();
    m_pAttach->Create(0);
    // The check window still exists, but only the attach window is rendered into this frame. Its
    // samples at y + 320 and y + 335 lie on either side of the 330 high lower edge.
    spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [this] { m_pAttach->Render(); });
    ASSERT_NE(spPixels, nullptr);
    kRoot = m_pAttach->GetRootClient();
    EXPECT_TRUE(PixelNear(*spPixels, static_cast<uint32_t>(kRoot.x + 10), static_cast<uint32_t>(kRoot.y + 320),
                          kAttachBack, 2))
        << "the attach window's frame, 330 high";
    EXPECT_TRUE(PixelNear(*spPixels, static_cast<uint32_t>(kRoot.x + 10), static_cast<uint32_t>(kRoot.y + 335),
                          0x000000))
        << "nothing below it";
}

} // namespace
} // namespace test
