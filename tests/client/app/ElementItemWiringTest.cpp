// The element windows as the running game wires them: the commerce group's registration makes windows 73
// and 74; the world hook of the element check's answer refreshes the shown check window; the windows
// port hands the element answers to the attach window.
#include "client/network/port/IGameWindows.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/cElementItem_Attach.h"
#include "client/windows/commerce/cElementItem_Check.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "net/packet/cPacket.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Builds just enough of the client for windows to be opened without a running game: engine,
// renderer, the window registrations, the windows port, the world host and an empty data manager.
// The destructor undoes this roughly in reverse.
class ElementItemWiring : public testing::Test
{
protected:
    ElementItemWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        // The engine takes the allocator holder first, because the renderer, the sprites and the
        // strings created below depend on a started engine.
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        app_test::InstallGameWindows();  // registers the game windows
        app_test::InstallGameWindowsPort();
        app_test::InstallWorldHost();
        m_pData = std::make_unique<CDataMng>();
        m_pData->GetInven().SetOpenSlotCount(84);
        // The globals are swapped rather than just set, so that the destructor can put back
        // whatever they pointed to before the test.
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    ~ElementItemWiring() override
    {
        // The windows go first, while the player data, the ports, the string pools and the
        // renderer are still there for their destructors.
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindowsPort();
        app_test::RemoveGameWindows();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // The smart pointer is emptied by hand because the member itself would be destroyed only
        // after the destructor's body, that is, after EngineShutdown.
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

TEST_F(ElementItemWiring, TheCheckAnswerRefreshesTheShownCheckWindow)
{
    // The hook has to tolerate a closed window, since an answer can arrive when none is shown. The
    // same call below moves the current button from analyse to done.
    GetWorldHost().RefreshElementScan();  // no window: nothing
    auto* pWindow = dynamic_cast<cElementItem_Check*>(g_pGameIF->OpenWindow(cElementItem_Check::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetCurrentButton(), pWindow->GetAnalyseButton());
    GetWorldHost().RefreshElementScan();
    EXPECT_EQ(pWindow->GetCurrentButton(), pWindow->GetDoneButton());
}

TEST_F(ElementItemWiring, TheAttachWindowIsMadeAndAnUnaskedAnswerChangesNothing)
{
    auto* pWindow = dynamic_cast<cElementItem_Attach*>(g_pGameIF->OpenWindow(cElementItem_Attach::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    cPacket kPacket;
    // Each result code comes with an empty packet and without a request before it. The window must
    // stay open with nothing pending and no equipment registered.
    for (int nResult : {0, 1, 2})
        net::GetGameWindows().ReadElementResult(nResult, kPacket);
    EXPECT_EQ(pWindow->GetPending(), 0);
    EXPECT_FALSE(pWindow->HasEquip());
    EXPECT_TRUE(pWindow->IsShowWindow());
}

} // namespace
