// The data trade model, its pages and its scene as the running game wires them: the contents factory makes
// the model (content 14), the start-up registration the pages (154-157), and the flow screens' factory the
// data trade centre's screen for flow 11, whose scene observes the model.
#include "client/app/flow/DataTradeCenterScreen.h"
#include "client/app/flow/IFlowScreen.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/shell/flow/eFlowID.h"
#include "client/windows/event/datatrade/CDataTradeCenter.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DataTradeWiring : public testing::Test
{
protected:
    // The holder is built in the initialiser list, before the body hands it to EngineStartup.
    DataTradeWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the event windows
    }
    ~DataTradeWiring() override
    {
        // Taken down in the reverse order of the constructor: the windows go while the engine
        // still runs. The members are destroyed after this body, so the allocator holder is still
        // there during EngineShutdown.
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

// The program's content 14 in the registry.
DataTradeContents* MakeModel(ContentsSystem& kRegistry)
{
    // The registry makes the object and is then asked for it by the same id. The cast gives null
    // when content 14 is missing or of another class. Callers use the pointer only while the
    // registry lives and do not delete it.
    kRegistry.CreateContents(CONTENTS_DATA_TRADE);
    return dynamic_cast<DataTradeContents*>(kRegistry.GetContents(CONTENTS_DATA_TRADE));
}

TEST_F(DataTradeWiring, ContentFourteenIsTheDataTradeModelAndItsPagesAreRegistered)
{
    // The order of lifetimes matters: the event manager is made first and goes last, the registry
    // ends with the inner block, and only then is the program's contents registration released.
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        DataTradeContents* pModel = MakeModel(kRegistry);
        ASSERT_NE(pModel, nullptr);
        EXPECT_EQ(pModel->GetTradeType(), DataTradeContents::DT_TYPE_NONE);
        // Nothing calls the model directly here, so it can become busy only by having subscribed
        // to this event when it was made.
        kEvents.FireEvent(DataTradeContents::GE_DATA_TRADE_EXCHANGE_START, nullptr);
        EXPECT_TRUE(pModel->IsBusy()) << "the model listens to the confirmation's event";

        // The caller owns the window that the factory returns, hence the unique_ptr; each page in
        // the loop below is likewise destroyed before the next one is made.
        std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(154, 0));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetWindowType(), 154);
        EXPECT_EQ(pWindow->GetWindowName(), "DataTradeSelect");
        const std::pair<int, const char*> kPages[] = {
            {155, "DataTradePelkoScale"}, {156, "DataTradePelkoUpgrade"}, {157, "DataTradePelkoEvolution"}};
        for (const auto& [nType, szName] : kPages) {
            std::unique_ptr<cBaseWindow> pPage(CreateWindowByType(nType, 0));
            ASSERT_NE(pPage, nullptr) << nType;
            EXPECT_EQ(pPage->GetWindowType(), nType);
            EXPECT_EQ(pPage->GetWindowName(), szName);
        }
    }
    pProgramContents.reset();
}

TEST_F(DataTradeWiring, FlowElevenFramesTheDataTradeCentresSceneBoundToTheModel)
{
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        DataTradeContents* pModel = MakeModel(kRegistry);
        std::unique_ptr<Flow::IFlowScreen> pScreen(Flow::CreateFlowScreen(FLOW_DATA_TRADE_CENTER));
        auto* pTradeScreen = dynamic_cast<Flow::DataTradeCenterScreen*>(pScreen.get());
        // The cast of a null screen is null too, so this one check covers both a missing screen
        // and one of the wrong class.
        ASSERT_NE(pTradeScreen, nullptr);
        // Setup looks the model up, so content 14 must have been created before this call.
        ASSERT_TRUE(pScreen->Setup()) << "the scene finds content 14";
        EXPECT_EQ(pTradeScreen->GetScene()->GetContents(), pModel);
        pModel->SelectTradeType(DataTradeContents::DT_TYPE_SCALE);
        // The trade type was set on the model alone; this one frame lets the scene take it over
        // and choose its camera distance.
        pScreen->UpdateOverWorld(0.1f, 1);
        EXPECT_EQ(pTradeScreen->GetScene()->GetTargetDistance(), CDataTradeCenter::kCloseDistance)
            << "the frame reaches the scene: an exchange page's close camera";
        // No frame is run between this event and the check, so the scene must react to the model's
        // notice at once.
        kEvents.FireEvent(DataTradeContents::GE_DATA_TRADE_OPEN_SELECT, nullptr);
        EXPECT_EQ(pTradeScreen->GetScene()->GetTargetDistance(), CDataTradeCenter::kOverviewDistance)
            << "the model's reset reaches the scene";
        // The screen goes before the registry, because its scene observes a model that the
        // registry holds.
        pScreen.reset();
        EXPECT_EQ(Flow::CreateFlowScreen(FLOW_KEST_CENTER), nullptr) << "the other special screens have none";
    }
    pProgramContents.reset();
}

} // namespace
