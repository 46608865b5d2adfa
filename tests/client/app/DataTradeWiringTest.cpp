// The data trade model and its selection page as the running game wires them: the contents factory makes
// the model (content 14) and the start-up registration the selection page (154).
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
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
    DataTradeWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the event windows
    }
    ~DataTradeWiring() override
    {
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(DataTradeWiring, ContentFourteenIsTheDataTradeModelAndItsSelectionPageIsRegistered)
{
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_DATA_TRADE);
        auto* pModel = dynamic_cast<DataTradeContents*>(kRegistry.GetContents(CONTENTS_DATA_TRADE));
        ASSERT_NE(pModel, nullptr);
        EXPECT_EQ(pModel->GetTradeType(), DataTradeContents::DT_TYPE_NONE);
        kEvents.FireEvent(DataTradeContents::GE_DATA_TRADE_EXCHANGE_START, nullptr);
        EXPECT_TRUE(pModel->IsBusy()) << "the model listens to the confirmation's event";

        std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(154, 0));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetWindowType(), 154);
        EXPECT_EQ(pWindow->GetWindowName(), "DataTradeSelect");
    }
    pProgramContents.reset();
}

} // namespace
