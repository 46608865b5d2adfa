// The main bar and the tamer frame drawn by the window manager on the device and read back: each
// stands at its anchored place, and nothing is drawn between them.
#include "client/shell/cResist.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/HudFrameWindows.h"
#include "client/windows/hud/cMainBar.h"
#include "client/windows/hud/cTamerWindow.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <map>
#include <memory>

namespace test {
namespace {

// Red, green and blue, one byte each, without alpha. The two differ clearly, so a pixel read back
// tells which window drew it.
constexpr uint32_t kBarColour = 0x3060A0;
constexpr uint32_t kFrameColour = 0xA04020;

class HudFramesDeviceTest : public DeviceTest<FontTest, 1024, 768> {
protected:
    void SetUp() override
    {
        DeviceTest<FontTest, 1024, 768>::SetUp();
        // A failure or skip in the base SetUp returns only from that function, so it has to be
        // tested here before going on. TearDown runs even then and copes with the empty pointers
        // and map.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Makes a pixel function that ignores its coordinates. The colour is captured by value and
        // made opaque: 0x3060A0 becomes 0xFF3060A0.
        const auto Solid = [](uint32_t uColour) { return [uColour](uint32_t, uint32_t) { return 0xFF000000u | uColour; }; };
        WriteTgaOf(m_kFolder, "MainBar\\Main_SubBar.tga", 16, 16, Solid(kBarColour));
        WriteTgaOf(m_kFolder, "TargetWindow\\TamerTarget.tga", 16, 16, Solid(kFrameColour));
        // The creators must be read before the registration below replaces them.
        for (int nType : {cMainBar::kWindowType, cTamerWindow::kWindowType})
            m_kSaved[nType] = UI::GetWindowCreator(nType);
        RegisterHudFrameWindows();
        m_pResist = std::make_unique<cResist>();
        m_pFlows = std::make_unique<CFlowMgr>();
        m_pFlows->Init();
    }
    void TearDown() override
    {
        // The windows' textures go before the device does.
        cGameInterface::DestroyGameIF();
        // These go after the interface, so they still exist while its windows are destroyed.
        m_pFlows.reset();
        m_pResist.reset();
        for (const auto& kEntry : m_kSaved)
            UI::RegisterWindowCreator(kEntry.first, kEntry.second);
        DeviceTest<FontTest, 1024, 768>::TearDown();
    }

    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::map<int, UI::WindowCreator> m_kSaved;
};

// Two opposite corners are sampled for each window, which checks its size as well as its place.
// The screen's last pixel is (1023, 767), so the bar's second sample at (1022, 766) lies one pixel
// in. The final sample expects the black handed to DrawFrame.
TEST_F(HudFramesDeviceTest, TheMainBarAndTheTamerFrameStandAtTheirPlaces)
{
    ASSERT_NE(cGameInterface::Create(), nullptr);
    ASSERT_NE(g_pGameIF->OpenWindow(cMainBar::kWindowType, 0, 0, false), nullptr);
    ASSERT_NE(g_pGameIF->OpenWindow(cTamerWindow::kWindowType, 0, 0, false), nullptr);
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [] { g_pGameIF->Render(); });
    ASSERT_NE(spPixels, nullptr);
    EXPECT_TRUE(PixelNear(*spPixels, 780, 736, kBarColour, 3)) << "the bar's top left, anchored bottom right";
    EXPECT_TRUE(PixelNear(*spPixels, 1022, 766, kBarColour, 3)) << "its bottom right";
    EXPECT_TRUE(PixelNear(*spPixels, 3, 3, kFrameColour, 3)) << "the tamer frame at the top left";
    EXPECT_TRUE(PixelNear(*spPixels, 234, 94, kFrameColour, 3)) << "its bottom right";
    EXPECT_TRUE(PixelNear(*spPixels, 500, 400, 0x000000)) << "nothing between them";
}

} // namespace
} // namespace test
