// The event sprite pop-ups (window 84) as the running game wires them: the quiz and received-items
// handlers reach them through the windows port, and the reward box's item through the world seam; the
// quiz tablet (135) restarts its question clock through the same port.
#include "client/network/port/IGameWindows.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/event/quiz/cSuneungEvent.h"
#include "client/windows/hud/HudWindows.h"
#include "client/windows/hud/cBGSprite.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeClientClock.h"
#include "support/engine/TestRenderer.h"
#include "support/client/ProgramWindowService.h"
#include "support/client/ProgramMessageBoxes.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Puts together the parts of the game the sprites need: engine, renderer, shared sprite and string
// resources, window creators, flows, game interface, and then the ports that lead to them. The
// destructor takes them down in nearly the reverse order, so the ports go before the interface
// they reach.
class EventSpriteWiring : public testing::Test
{
protected:
    EventSpriteWiring()
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        // Both creators are read before the registrations below replace them, so that the
        // destructor can put the earlier ones back for other tests.
        m_pSavedCreator = UI::GetWindowCreator(cBGSprite::kWindowType);
        m_pSavedQuizCreator = UI::GetWindowCreator(cSuneungEvent::kWindowType);
        RegisterHudWindows();
        RegisterWindow<cSuneungEvent>();
        m_pFlows = std::make_unique<CFlowMgr>();
        m_pFlows->Init();
        cGameInterface::Create();
        app_test::InstallGameWindowsPort();
        app_test::InstallWorldHost();
        test::InstallWindowService();
        test::InstallMessageBoxes();
    }
    ~EventSpriteWiring() override
    {
        test::RemoveMessageBoxes();
        test::RemoveWindowService();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindowsPort();
        cGameInterface::DestroyGameIF();
        m_pFlows.reset();
        UI::RegisterWindowCreator(cBGSprite::kWindowType, m_pSavedCreator);
        UI::RegisterWindowCreator(cSuneungEvent::kWindowType, m_pSavedQuizCreator);
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // The renderer is an engine object, so its last reference held here is dropped while the
        // engine is still running.
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    // The initialiser runs before the constructor's body, so the holder is ready when
    // EngineStartup takes it.
    std::unique_ptr<NiAllocatorHolder> m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
    NiPointer<test::TestRenderer> m_spRenderer;
    std::unique_ptr<CFlowMgr> m_pFlows;
    UI::WindowCreator m_pSavedCreator = nullptr;
    UI::WindowCreator m_pSavedQuizCreator = nullptr;
};

} // namespace

// The closed state is checked first, so the later true can only come from OpenSprite. The sprite
// is then looked up by the same 9 to see that the state passed to the port arrived in the window.
TEST_F(EventSpriteWiring, TheQuizHandlersOpenTheSpriteWithItsStateAndCloseIt)
{
    ASSERT_NE(g_pGameIF, nullptr);
    net::IGameWindows& kPort = net::GetGameWindows();
    EXPECT_FALSE(kPort.IsShowSprite(9));
    kPort.OpenSprite(9, 9, cBGSprite::QUIZ_ANNOUNCED);
    EXPECT_TRUE(kPort.IsShowSprite(9));
    cBGSprite* pSprite = cBGSprite::Find(9);
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(pSprite->GetMode(), cBGSprite::MODE_QUIZ);
    EXPECT_EQ(pSprite->GetState(), cBGSprite::QUIZ_ANNOUNCED);
    kPort.CloseSprite(9);
    EXPECT_FALSE(kPort.IsShowSprite(9));
}

// Item 4000 comes before the sprite exists and is dropped, not kept for later: the icons are
// exactly 5001 and 5002, in the order they came. MODE_ITEMS serves both as the key the sprite is
// found under and as its mode.
TEST_F(EventSpriteWiring, ReceivedItemsJoinTheItemsSpritesIcons)
{
    net::IGameWindows& kPort = net::GetGameWindows();
    kPort.AddItemShowEntry(4000);  // no sprite yet: nothing to append to
    GetWindows().OpenWindowSub(cBGSprite::kWindowType, cBGSprite::MODE_ITEMS, cBGSprite::MODE_ITEMS);
    kPort.AddItemShowEntry(5001);
    kPort.AddItemShowEntry(5002);
    cBGSprite* pSprite = cBGSprite::Find(cBGSprite::MODE_ITEMS);
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(pSprite->GetMode(), cBGSprite::MODE_ITEMS);
    EXPECT_EQ(pSprite->GetIcons(), (std::vector<uint32_t>{5001, 5002}));
}

// The sprite is opened directly through the game interface, but the item goes in through the world
// host, so the check covers the path from the host to the window.
TEST_F(EventSpriteWiring, TheRewardBoxsItemReachesTheCapsuleSprite)
{
    GetWorldHost().ShowRewardSpriteItem(70);  // no sprite: nothing happens
    ASSERT_NE(g_pGameIF->OpenWindow(cBGSprite::kWindowType, cBGSprite::MODE_CAPSULE, cBGSprite::MODE_CAPSULE), nullptr);
    GetWorldHost().ShowRewardSpriteItem(77);
    ASSERT_NE(cBGSprite::Find(cBGSprite::MODE_CAPSULE), nullptr);
    EXPECT_EQ(cBGSprite::Find(cBGSprite::MODE_CAPSULE)->GetItemID(), 77u);
}

// The tablet opens while the fake clock stands at 1000, and the clock moves to 4321 before the
// restart. A final tick of 4321 can therefore only come from the restart and not from the opening.
TEST_F(EventSpriteWiring, AQuestionRestartsTheShownTabletsClock)
{
    test::FakeClientClock kTick(1000);
    net::GetGameWindows().RestartQuizTimer(); // no tablet: nothing
    ASSERT_NE(g_pGameIF->OpenWindow(cSuneungEvent::kWindowType), nullptr);
    auto* pTablet = cGameInterface::GetShownWindowSafe<cSuneungEvent>();
    ASSERT_NE(pTablet, nullptr);
    kTick.uNow = 4321;
    net::GetGameWindows().RestartQuizTimer();
    EXPECT_EQ(pTablet->GetClockTick(), 4321u);
}
