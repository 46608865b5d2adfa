// The consignment storage as the running game wires it: the contents factory makes the model (content 27)
// that the adapter of the code below the windows binds, the commerce registration makes window 76, and
// the windows port hands the protocol's three answers to the shown storage window.
#include "client/network/port/IGameWindows.h"
#include "client/shell/contents/AdaptUnionStore.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/UnionStoreContents.h"
#include "client/windows/commerce/cUnionStore.h"
#include "client/world/playerdata/CDataMng.h"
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

// The fixture swaps g_pDataMng and g_pGameIF for its own objects and puts the earlier pointers
// back at the end. The destructor spells out the take-down in roughly the reverse order of the
// making, because the members' own destructors run after its body, when the engine is already shut
// down.
class UnionStoreWiring : public testing::Test
{
protected:
    // The holder is made in the initializer list because EngineStartup needs it in the body. As
    // the first member it is also destroyed last, after EngineShutdown.
    UnionStoreWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        app_test::InstallGameWindows(); // registers the game windows
        app_test::InstallGameWindowsPort();
        m_pData = std::make_unique<CDataMng>();
        m_pData->GetInven().SetOpenSlotCount(84);
        // The collected money is checked in m_pData, so the global has to point at it before an
        // answer is handled.
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
        m_pProgramContents = std::make_unique<app_test::ProgramContents>();
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_UNION_STORE);
        // The cast gives null when the content is absent or has another type, which is what the
        // first test asserts against.
        m_pModel = dynamic_cast<UnionStoreContents*>(m_pRegistry->GetContents(CONTENTS_UNION_STORE));
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    ~UnionStoreWiring() override
    {
        // The manager is a member and would otherwise be destroyed after EngineShutdown. Its
        // windows go here, while the model, the player data and the engine still exist.
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        m_pRegistry.reset();
        m_pProgramContents.reset();
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        app_test::RemoveGameWindowsPort();
        app_test::RemoveGameWindows();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // Drops the fixture's reference while the engine still runs; the member's own destructor
        // would come too late.
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    GameEventMng m_kEvents;
    test::FakeMessageBoxes m_kMessages;
    std::unique_ptr<CDataMng> m_pData;
    CDataMng* m_pSavedData = nullptr;
    std::unique_ptr<app_test::ProgramContents> m_pProgramContents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    UnionStoreContents* m_pModel = nullptr;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
};

// A freshly made model can be bound but has no shop yet, and the asked map number is 0.
TEST_F(UnionStoreWiring, ContentTwentySevenIsTheStorageModelTheAdapterBinds)
{
    ASSERT_NE(m_pModel, nullptr);
    AdaptUnionStore kAdapter;
    ASSERT_TRUE(kAdapter.SetContents(m_pRegistry->GetContents(CONTENTS_UNION_STORE)));
    EXPECT_FALSE(kAdapter.HasShop());
    int32_t nMap = 0;
    m_kEvents.FireEvent(UnionStoreContents::EVENT_ASK_MAP, &nMap);
    EXPECT_EQ(nMap, 0);
}

// The port is given no window, so it has to find the shown one itself. The same answers are sent
// before and after the opening to show both cases.
TEST_F(UnionStoreWiring, ThePortHandsTheAnswersToTheShownStorageWindow)
{
    net::IGameWindows& kPort = net::GetGameWindows();
    // Without the window the answers change nothing.
    kPort.OnListAnswer(cUnionStore::kAnswerDone);
    kPort.OnCollectAnswer(cUnionStore::kAnswerDone);
    kPort.OnWithdrawAnswer();

    auto* pWindow = dynamic_cast<cUnionStore*>(g_pGameIF->OpenWindow(cUnionStore::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetWindowName(), "UnionStore");
    ASSERT_EQ(cUnionStore::FindShown(), pWindow);
    kPort.OnListAnswer(cUnionStore::kAnswerDone);
    EXPECT_TRUE(pWindow->HasContents());
    EXPECT_TRUE(pWindow->IsEnableWindow());

    // The 700 is put into the model directly. The collect answer moves it into the inventory,
    // empties the window's contents and sets a time for the next collection.
    m_pModel->SetMoney(700);
    kPort.OnCollectAnswer(cUnionStore::kAnswerDone);
    EXPECT_FALSE(pWindow->HasContents());
    EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 700);
    EXPECT_NE(pWindow->GetNextCollectTime(), 0u);

    // The list answer left the window enabled, so the disabled state seen here comes from the
    // withdraw answer.
    kPort.OnWithdrawAnswer();
    EXPECT_FALSE(pWindow->IsEnableWindow());
}

} // namespace
