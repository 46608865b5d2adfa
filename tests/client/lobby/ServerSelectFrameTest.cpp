// One frame of the server-selection window on Wine's device at 1024 x 768, read back: three server
// items with their frame picture where the grid puts them, centred in the panel.

#include "LobbyTestSupport.h"

#include "client/lobby/CSelectServer.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/cGridListBox.h"

#include "support/d3d9/RendererTestSupport.h"
#include "support/ui/DeviceTestSupport.h"

#include <memory>
#include <string>

namespace lobbytest {
namespace {

// Delivers a list of three servers as a game event, builds the window over it, draws one frame and
// compares single pixels with the places the grid should give its items. The pictures are flat
// colours, so one pixel tells whether an item's frame covers that point. The picture files and the
// list have to be in place before the window is built, because the grid and its item count are
// checked straight after Build.
constexpr uint32_t kFrameColour = 0x3070B0;

using ServerSelectFrameTest = test::DeviceTest<LobbyTest, 1024, 768>;

TEST_F(ServerSelectFrameTest, ThreeServerItemsStandSideBySideInTheMiddleOfThePanel)
{
    const auto kFrame = [](uint32_t, uint32_t) { return 0xFF000000u | kFrameColour; };
    const auto kBlack = [](uint32_t, uint32_t) { return 0xFF000000u; };
    test::WriteTgaOf(m_kFolder, "Lobby/SelectServer/lobby_server_window.tga", 154, 314, kFrame);
    test::WriteTgaOf(m_kFolder, "Lobby/SelectServer/lobby_server_window_glow.tga", 154, 314, kFrame);
    // These are black like the cleared screen, so a pixel in the frame colour can come only from
    // an item's frame.
    for (const char* szBlack :
         {"server_2_1.tga", "server_2_2.tga", "server_2_3.tga", "NewServer.tga", "lobby_server_icon_01.tga",
          "lobby_server_icon_02.tga", "lobby_server_recently.tga", "lobby_server_status.tga"})
        test::WriteTgaOf(m_kFolder, std::string("Lobby/SelectServer/") + szBlack, 32, 32, kBlack);

    ServerInfoList kList = {{1, 0, 0, 0, 0, L"a", 5, 5}, {2, 0, 1, 2, 0, L"b", 5, 5}, {3, 0, 2, 0, 1, L"c", 5, 5}};
    m_pEvents->FireEvent(GE_SERVER_LIST, &kList);
    auto pWindow = std::make_unique<CSelectServer>();
    ASSERT_TRUE(pWindow->BindContents());
    pWindow->Build();
    ASSERT_NE(nullptr, pWindow->GetGrid());
    ASSERT_EQ(3, pWindow->GetGrid()->GetItemCount());

    const NiPixelDataPtr spScreen = DrawFrame(NiColorRGBA(0, 0, 0, 1), [&] { pWindow->Render(); });
    ASSERT_NE(nullptr, spScreen);

    // The panel stands at ((1024 - 1024) / 2, (768 - 410) / 2); the grid 276 into it, 35 down.
    const int nLeft = 276;
    // With the numbers above this is 179 + 35 = 214.
    const int nTop = (kHeight - CSelectServer::kPanelCentreHeight) / 2 + CSelectServer::kGridTop;
    for (int i = 0; i < 3; ++i) {
        // An item is 154 wide with a gap of 5, so the items start at 276, 435 and 594 and the last
        // ends at 748, which leaves 276 on the right as well.
        const int x = nLeft + 159 * i;
        EXPECT_TRUE(test::PixelNear(*spScreen, x + 2, nTop + 2, kFrameColour)) << "item " << i;
        EXPECT_TRUE(test::PixelNear(*spScreen, x + 150, nTop + 310, kFrameColour)) << "item " << i;
        EXPECT_TRUE(test::PixelNear(*spScreen, x + 2, nTop - 2, 0x000000)) << "above item " << i;
        // Offset 156 falls into the gap, which covers offsets 154 to 158.
        EXPECT_TRUE(test::PixelNear(*spScreen, x + 156, nTop + 100, 0x000000)) << "right of item " << i;
    }
    EXPECT_TRUE(test::PixelNear(*spScreen, nLeft - 2, nTop + 100, 0x000000)) << "left of the grid";
    const sSERVER_INFO& kFirst = pWindow->GetContents()->GetServers().front();
    EXPECT_EQ(1, kFirst.nServerID);
    pWindow.reset();
}

} // namespace
} // namespace lobbytest
