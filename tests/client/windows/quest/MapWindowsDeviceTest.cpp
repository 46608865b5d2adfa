// The mini map drawn on the device and read back: the view shows the map picture's texel under the tamer
// at the view's centre (the frame and the arrow, drawn over the centre, are fully transparent here).
#include "MapWindowsTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/cMiniMap.h"

#include "support/ui/DeviceTestSupport.h"

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr uint32_t kGround = 0x204060;
constexpr uint32_t kUnderTamer = 0xE0C020;
constexpr uint32_t kTolerance = 3;

class MapWindowsDeviceTest : public DeviceTest<MapWindowsTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<MapWindowsTest, 1024, 768>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        for (const char* szName : {"MiniMap\\MiniMapImage.tga", "MiniMap\\Arrow_01.tga"})
            WriteTgaOf(m_kFolder, szName, 4, 4, [](uint32_t, uint32_t) { return 0x00000000u; });
        // The 4 x 4 picture of a 2000 x 2000 map: texel (2, 2) covers the world square from (1000, 500)
        // to (1500, 1000), whose middle is (1250, 750).
        WritePicture("Field_Mini.tga", 0xFF000000u | kGround, 2, 2, 0xFF000000u | kUnderTamer);
        LoadMaps({MapRow(1, 2000, 2000)});
        // The window manager again, now that the device is the renderer: its fixed windows are made on it.
        cGameInterface::DestroyGameIF();
        ASSERT_NE(cGameInterface::Create(), nullptr);
        ASSERT_TRUE(Mini()->BindContents());
    }
    void TearDown() override
    {
        // The windows' textures go before the device does.
        cGameInterface::DestroyGameIF();
        DeviceTest<MapWindowsTest, 1024, 768>::TearDown();
    }
};

TEST_F(MapWindowsDeviceTest, TheViewsCentreShowsTheTexelUnderTheTamer)
{
    LoadTerrain(1, 2000, 2000, "Data\\Map\\Test\\Field.nif");
    SetTamer(1250.0f, 750.0f);
    cMiniMap* pMini = Mini();
    ASSERT_NE(pMini, nullptr);
    pMini->ChangeMap();
    float fElapsed = 0.0f;
    pMini->Update(&fElapsed);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pMini] { pMini->Render(); });
    ASSERT_NE(spPixels, nullptr);
    const CsPoint kRoot = pMini->GetRootClient();
    const auto x = static_cast<uint32_t>(kRoot.x + cMiniMap::kCentreX);
    const auto y = static_cast<uint32_t>(kRoot.y + cMiniMap::kCentreY);
    EXPECT_TRUE(PixelNear(*spPixels, x, y, kUnderTamer, kTolerance)) << "the view's centre";
    // The tamer in the middle of texel (1, 2): the view follows.
    SetTamer(750.0f, 750.0f);
    pMini->Update(&fElapsed);
    spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [pMini] { pMini->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, x, y, kGround, kTolerance)) << "the neighbouring texel";
}

} // namespace
} // namespace test
