// The boss scene's warning drawn on the device and read back: the full-screen red light at the pulse's
// alpha over a black frame.
#include "client/windows/hud/cBossScene.h"

#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

namespace test {
namespace {

class cBossSceneDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WriteTgaOf(m_kFolder, "Boss\\RedBackLight.tga", 16, 16, [](uint32_t, uint32_t) { return 0xFFFF0000u; });
    }
};

TEST_F(cBossSceneDeviceTest, TheRedLightAtPulseHalfTintsABlackFrameHalfRed)
{
    cBossScene kScene;
    kScene.Create();
    kScene.StartWarning(6000.0f);
    kScene.SetPulse(0.5f);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] { kScene.Render(); });
    ASSERT_NE(spPixels, nullptr);
    // Left of the warning animation (drawn from x = 222), where only the light covers the frame.
    EXPECT_TRUE(PixelNear(*spPixels, 40, 40, 0x800000, 3)) << "red near half, green and blue none";
    EXPECT_TRUE(PixelNear(*spPixels, 1000, 740, 0x800000, 3)) << "the light covers the whole screen";
}

} // namespace
} // namespace test
