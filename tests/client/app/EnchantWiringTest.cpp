// The enchant and accessory windows as the running game wires them: the character group's registration
// makes windows 66 and 136; the windows port hands them the protocol's answers; the world hooks give the
// card scene and the item use their operations; the option menu reads the accessory's options from it.
#include "client/network/ItemPayloads.h"
#include "client/network/port/IGameWindows.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/character/EnchantWindows.h"
#include "client/windows/character/cAccessory.h"
#include "client/windows/character/cEnchantTactics.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

namespace {

// Gives each test a fresh window manager and player data with 84 open bag slots, on top of the
// registered windows, the windows port and the world host. The tests then talk to the windows
// through the port and the host, as the protocol and the world code would.
class EnchantWiring : public testing::Test
{
protected:
    EnchantWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        app_test::InstallGameWindows();  // registers the game windows
        app_test::InstallGameWindowsPort();
        app_test::InstallWorldHost();
        m_pData = std::make_unique<CDataMng>();
        m_pData->GetInven().SetOpenSlotCount(84);
        // Both globals must point at the fixture's objects before a window is opened, because the
        // tests open windows through g_pGameIF. The old pointers are kept for the destructor.
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    ~EnchantWiring() override
    {
        // Destroying the windows comes before the globals are put back and the data is freed, so
        // no window outlives what it may still read while closing.
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindowsPort();
        app_test::RemoveGameWindows();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // Released here and not with the other members, which are destroyed after this body and so
        // after the engine has shut down.
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    test::FakeMessageBoxes m_kMessages;
    std::unique_ptr<CDataMng> m_pData;
    CDataMng* m_pSavedData = nullptr;
};

// Follows one window through three routes: a click changes what the port reports, the port ends a
// wait that the window began, and the world host passes it an item position.
TEST_F(EnchantWiring, TheEnchantWindowAnswersThePortAndTheCardScene)
{
    net::IGameWindows& kPort = net::GetGameWindows();
    EXPECT_EQ(kPort.GetEnchantItem(), 0u) << "no window";
    auto* pWindow = dynamic_cast<cEnchantTactics*>(g_pGameIF->OpenWindow(cEnchantTactics::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    const CsPoint kRoot = pWindow->GetRootClient();
    const CsRect kEv = cEnchantTactics::StatArea(cEnchantTactics::STAT_EV);
    // StatArea is relative to the root client, so the window's own position is added. The extra 2
    // pixels put the click just inside the top left corner of the area and not on its edge.
    pWindow->OnLButtonUp({kRoot.x + kEv.left + 2, kRoot.y + kEv.top + 2});
    EXPECT_EQ(kPort.GetEnchantItem(), 3u) << "the selected stat";
    EXPECT_FALSE(GetWorldHost().IsEnchantPartnerSelected()) << "no clone";
    EXPECT_FALSE(GetWorldHost().SendEnchantCard(0)) << "no clone, nothing sent";

    // The request puts the window into its waiting state, which the port then has to end. Without
    // the check in between, the later one would also pass for a window that never waited.
    pWindow->SendResetRequest();
    ASSERT_TRUE(pWindow->IsWaiting());
    kPort.EndEnchantWait();
    EXPECT_FALSE(pWindow->IsWaiting()) << "the enchant answer's bookkeeping";
    EXPECT_TRUE(pWindow->IsEnableWindow());
    EXPECT_TRUE(GetWorldHost().HandItemPos(cEnchantTactics::kWindowType, 0, 5)) << "the item use hands it items";
}

TEST_F(EnchantWiring, TheAccessoryWindowTakesTheAnswerAndBusiesTheItemUse)
{
    EXPECT_FALSE(GetWorldHost().IsAccessoryBusy());
    // Opening the window is enough to make the accessory count as busy; no answer or item is
    // needed for it. The check before this line shows that the state comes from the window.
    auto* pWindow = dynamic_cast<cAccessory*>(g_pGameIF->OpenWindow(cAccessory::kWindowType, 0, 0));
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(GetWorldHost().IsAccessoryBusy()) << "the appraisal runs";
    sACCESSORY_VALUES kValues;
    kValues.nPosition = 7;
    kValues.nRate = 120;
    // Kinds and values are paired by index: option 0 is kind 3 with value 40, option 1 is kind 8
    // with value 1234. The checks at the end read index 1, which would expose swapped or shifted
    // arrays.
    kValues.aOptionKinds = {3, 8};
    kValues.aOptionValues = {40, 1234};
    net::GetGameWindows().SetAccessoryValues(kValues, true);
    EXPECT_TRUE(pWindow->IsDone());
    EXPECT_EQ(pWindow->GetAccessory().m_nRate, 120);

    std::array<uint16_t, cPopUpWindow::ACCESSORY_OPTION_COUNT> kKinds{};
    std::array<uint16_t, cPopUpWindow::ACCESSORY_OPTION_COUNT> kOptionValues{};
    // The getter receives only the two arrays and no window, so the values it returns must come
    // from what the port has just stored in the open one.
    ASSERT_TRUE(GetAccessoryOptions(kKinds, kOptionValues));
    EXPECT_EQ(kKinds[1], 8);
    EXPECT_EQ(kOptionValues[1], 1234);
    EXPECT_TRUE(GetWorldHost().HandItemPos(cAccessory::kWindowType, 0, 5));
}

} // namespace
