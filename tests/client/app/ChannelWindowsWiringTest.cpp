// The channel bar, the damage meter and the raid ranking as the running game wires them: the contents
// factory makes their models, the HUD registration their windows, and the game protocol's raid lines
// reach the ranking window through the windows port.
#include "client/network/GamePayloads.h"
#include "client/network/port/IGameWindows.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/ChannelContents.h"
#include "client/windows/hud/DamageMeterContents.h"
#include "client/windows/hud/cChannel.h"
#include "client/windows/hud/cDamageMeter.h"
#include "client/windows/hud/cRaidRank.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/client/ProgramWindowService.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Checks two routes into the HUD windows: a window made by type finds its model in the contents
// registry, and raid rows sent to the network port appear in the ranking window. The fixture
// registers the windows, the port and the window service, but leaves the window manager to the
// tests, because one of them needs to start without it. Whatever manager a test stores in the
// global pointer is deleted by the destructor, before the services it was used with are removed.
class ChannelWindowsWiring : public testing::Test
{
protected:
    ChannelWindowsWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the HUD windows
        app_test::InstallGameWindowsPort();
        test::InstallWindowService();
    }
    ~ChannelWindowsWiring() override
    {
        // Deleting null does nothing, so a test that makes no manager needs no case of its own. A
        // manager left by a failed assertion is freed here too.
        delete g_pGameIF;
        g_pGameIF = nullptr;
        test::RemoveWindowService();
        app_test::RemoveGameWindowsPort();
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(ChannelWindowsWiring, ContentsEighteenAndTwentyAreTheChannelAndTheMeterAndTheirWindowsBindThem)
{
    // On the heap so that it can be reset by hand after the scope below, when no content made from
    // its registrations is left.
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_CHANNEL);
        kRegistry.CreateContents(CONTENTS_DAMAGE_METER);
        ASSERT_NE(dynamic_cast<ChannelContents*>(kRegistry.GetContents(CONTENTS_CHANNEL)), nullptr);
        ASSERT_NE(dynamic_cast<DamageMeterContents*>(kRegistry.GetContents(CONTENTS_DAMAGE_METER)), nullptr);
        // Both windows are declared after the registry and so are destroyed before it, while the
        // models they are bound to still exist.
        std::unique_ptr<cBaseWindow> pBar(CreateWindowByType(cChannel::kWindowType, 0));
        std::unique_ptr<cBaseWindow> pMeter(CreateWindowByType(cDamageMeter::kWindowType, 0));
        ASSERT_NE(pBar, nullptr);
        ASSERT_NE(pMeter, nullptr);
        // Nobody hands the model to the window here, so equal pointers show that the window looked
        // it up by itself.
        EXPECT_EQ(static_cast<cChannel&>(*pBar).GetContents(), kRegistry.GetContents(CONTENTS_CHANNEL));
        EXPECT_EQ(pMeter->GetWindowName(), "DamageMeter");
    }
    pProgramContents.reset();
}

TEST_F(ChannelWindowsWiring, TheRaidLinesReachTheRankingWindowThroughThePort)
{
    net::IGameWindows& kPort = net::GetGameWindows();
    kPort.ClearRaidRank(); // no manager: nothing happens
    kPort.AddRaidRankRow(sRAID_RANK_ROW());

    g_pGameIF = new cGameInterface;
    // Opened through the window service, then fetched from the manager, which shows that the
    // service works on the manager in g_pGameIF.
    GetWindows().OpenWindow(cRaidRank::kWindowType);
    auto* pWindow = dynamic_cast<cRaidRank*>(g_pGameIF->GetWindow(cRaidRank::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    // The window starts from a known empty state, so the count of 3 below comes from the loop's
    // rows alone.
    kPort.ClearRaidRank();
    for (uint32_t nRank = 1; nRank <= 3; ++nRank) {
        sRAID_RANK_ROW kRow;
        kRow.nRank = nRank;
        std::strcpy(kRow.szTamerName, "Tamer");
        kPort.AddRaidRankRow(kRow);
    }
    EXPECT_EQ(pWindow->GetLineCount(), 3);
    kPort.ClearRaidRank();
    EXPECT_EQ(pWindow->GetLineCount(), 0) << "the next sequence starts over";
}

} // namespace
