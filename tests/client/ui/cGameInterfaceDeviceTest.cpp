// The window manager's frame drawn on the device: two overlapping windows read back in their z-order,
// the top one over the overlap, before and after the lower one is raised.
#include "support/ui/DeviceTestSupport.h"
#include "GameInterfaceTestSupport.h"

namespace test {
namespace {

constexpr int kLower = 12;
constexpr int kUpper = 50;

class cGameInterfaceDeviceTest : public DeviceTest<GameInterfaceTest> {
protected:
    void TearDown() override
    {
        // The faces' textures go before the device does.
        for (int nType : {kLower, kUpper}) {
            if (StubWindow* pStub = g_pGameIF != nullptr ? Stub(nType) : nullptr)
                pStub->m_pFace.reset();
        }
        DeviceTest<GameInterfaceTest>::TearDown();
    }
};

TEST_F(cGameInterfaceDeviceTest, OverlappingWindowsReadBackInZOrder)
{
    ASSERT_NE(g_pGameIF->OpenWindow(kLower), nullptr);
    ASSERT_NE(g_pGameIF->OpenWindow(kUpper), nullptr);
    Stub(kLower)->Paint(20, 20, 120, 120, 1.0f, 0.0f, 0.0f);  // red, 20-139
    Stub(kUpper)->Paint(80, 80, 120, 120, 0.0f, 1.0f, 0.0f);  // green, 80-199
    constexpr uint32_t kRed = 0xFF0000;
    constexpr uint32_t kGreen = 0x00FF00;
    const NiColorRGBA kBackground(0.0f, 0.0f, 1.0f, 1.0f);

    // Opened last, the upper window is on top; opening the lower one again raises it. Raises wait for
    // the frame's focus step.
    const struct {
        const char* pcName;
        uint32_t uOverlap;
    } akFrames[] = {{"as opened", kGreen}, {"lower raised", kRed}};
    for (const auto& f : akFrames) {
        SCOPED_TRACE(f.pcName);
        g_pGameIF->ProcessFocus();
        NiPixelDataPtr spPixels = DrawFrame(kBackground, [] { g_pGameIF->Render(); });
        ASSERT_NE(spPixels, nullptr);
        EXPECT_TRUE(PixelNear(*spPixels, 40, 40, kRed)) << "the lower window alone";
        EXPECT_TRUE(PixelNear(*spPixels, 180, 180, kGreen)) << "the upper window alone";
        for (uint32_t xy : {84u, 110u, 136u})
            EXPECT_TRUE(PixelNear(*spPixels, xy, xy, f.uOverlap)) << "overlap at " << xy;
        EXPECT_TRUE(PixelNear(*spPixels, 180, 40, 0x0000FF)) << "no window";
        g_pGameIF->OpenWindow(kLower);
    }
}

} // namespace
} // namespace test
