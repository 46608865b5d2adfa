// The personal store as the running game wires it: the contents factory makes the model (content 26),
// the commerce registration the window (56), the world's shop-owner click opens the window at the shop,
// the windows port hands the protocol's shop answers to the window, and box 30375's OK row exists.
#include "client/network/port/IGameWindows.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/PersonStoreContents.h"
#include "client/windows/commerce/cPersonStore.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// A tamer selling in the world.
class ShopOwner : public CsC_AvObject
{
public:
    ShopOwner() { m_nIDX = 21; }
    int32_t GetKind() override { return 2; }
};

// Installs the windows, the port and the world host around a manager owned by the fixture, then
// makes the store model. The windows are opened by the tests themselves, so each test starts with
// none.
class PersonStoreWiring : public testing::Test
{
protected:
    PersonStoreWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        app_test::InstallGameWindows(); // registers the game windows
        app_test::InstallGameWindowsPort();
        app_test::InstallWorldHost();
        // The event bus, the program's contents and the registry are made in this order and
        // released in reverse, so the model goes away while the bus still exists.
        m_pEvents = std::make_unique<GameEventMng>();
        m_pProgramContents = std::make_unique<app_test::ProgramContents>();
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_PERSON_STORE);
        m_pData = std::make_unique<CDataMng>();
        // The player data and the window manager are reached through globals, so both are swapped
        // in here and the earlier pointers are restored at the end.
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    ~PersonStoreWiring() override
    {
        // Comes first, so that windows still open are destroyed while the manager is the global
        // one and the model, sprite properties and engine are still there.
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        m_pRegistry.reset();
        m_pProgramContents.reset();
        m_pEvents.reset();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindowsPort();
        app_test::RemoveGameWindows();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // Releases the renderer before the engine stops; left to the member's destructor, it would
        // go afterwards.
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    PersonStoreContents* Model() const
    {
        // Looks the model up on each call and gives null when the content is absent or of another
        // class, which the first test asserts against.
        return dynamic_cast<PersonStoreContents*>(m_pRegistry->GetContents(CONTENTS_PERSON_STORE));
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<app_test::ProgramContents> m_pProgramContents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    test::FakeMessageBoxes m_kMessages;
    std::unique_ptr<CDataMng> m_pData;
    CDataMng* m_pSavedData = nullptr;
};

TEST_F(PersonStoreWiring, AClickOnAShopOwnerOpensWindowFiftySixAtTheShop)
{
    ASSERT_NE(Model(), nullptr) << "content 26 is the personal store model";
    ShopOwner kOwner;
    // Goes through the world host, as a click in the world does, and not through the window
    // manager. That one call has to open the window, set the model's mode and record the owner.
    GetWorldHost().OpenPersonalShop(PersonStoreContents::MODE_BROWSE_PERSONAL, &kOwner);
    cPersonStore* pWindow = FindPersonStore();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsShowWindow());
    EXPECT_EQ(pWindow->GetWindowName(), "PersonStore");
    EXPECT_EQ(Model()->GetMode(), PersonStoreContents::MODE_BROWSE_PERSONAL);
    EXPECT_EQ(pWindow->GetOwner(), &kOwner);
    // The id packs the owner's kind above bit 12 and its index below: kind 2 and index 21 give
    // 8192 + 21 = 8213.
    EXPECT_EQ(Model()->GetOwnerUID(), static_cast<uint16_t>((2u << 12) | 21u));
    // The window has been given a pointer to the local owner, so it is closed before that object
    // leaves scope.
    m_kManager.CloseWindow(cPersonStore::kWindowType, 0, true);
}

TEST_F(PersonStoreWiring, TheWindowsPortHandsTheShopAnswersToTheWindow)
{
    net::IGameWindows& kPort = net::GetGameWindows();
    kPort.SetTitleEditable(false); // no window: nothing
    ASSERT_NE(m_kManager.OpenWindow(cPersonStore::kWindowType, 0, PersonStoreContents::MODE_PERSONAL_SETUP), nullptr);
    cPersonStore* pWindow = FindPersonStore();
    // Disabled beforehand so that the later check proves the port's answers enable the window
    // again, and not that it was enabled all along.
    pWindow->SetEnableWindow(false);

    // These three calls together stand for a sale that has started: the model moves from setup to
    // open and the window takes input again.
    kPort.SetTitleEditable(false);
    kPort.RefreshCaption();
    kPort.RefreshMainButton();
    EXPECT_EQ(Model()->GetMode(), PersonStoreContents::MODE_PERSONAL_OPEN) << "the started sale";
    EXPECT_TRUE(pWindow->IsEnableWindow());

    // Stopping the sale takes the model back to setup, from where the shop can be opened again.
    kPort.OnSellingStopped();
    EXPECT_EQ(Model()->GetMode(), PersonStoreContents::MODE_PERSONAL_SETUP);
    // The mode is set straight on the model to give the next answer a different starting point:
    // the listing of the player's own shop must turn browsing into the own-shop mode.
    Model()->SetMode(PersonStoreContents::MODE_BROWSE_UNION);
    kPort.OnOwnShopListed();
    EXPECT_EQ(Model()->GetMode(), PersonStoreContents::MODE_UNION_OWN);

    // Only the presence of the OK row is checked; its action is not run.
    EXPECT_NE(MessageBoxActions::FindRow(MessageBoxActions::OkRows(), cPersonStore::MSG_CONFIRM_CLOSE), nullptr);
    m_kManager.CloseWindow(cPersonStore::kWindowType, 0, true);
}

TEST_F(PersonStoreWiring, TheFriendSummonClosesTheShopWindowThroughThePort)
{
    net::GetGameWindows().ClosePersonStore(); // no window: nothing
    ASSERT_NE(m_kManager.OpenWindow(cPersonStore::kWindowType, 0, PersonStoreContents::MODE_PERSONAL_SETUP), nullptr);
    net::GetGameWindows().ClosePersonStore();
    // The test closes nothing itself, so a window no longer shown can only be the port's doing.
    EXPECT_FALSE(m_kManager.IsShowWindow(cPersonStore::kWindowType));
}

} // namespace
