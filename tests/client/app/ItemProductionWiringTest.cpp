// The crafting model and window as the running game wires them: the contents factory makes the model
// (content 10) and the start-up registration the window (149), which binds the model.
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/commerce/CItemProductionContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the item production model through the contents registry and its window through the window
// factory, then checks that the window finds that model. The fixture starts the engine and
// installs the game windows before the body runs, and undoes both in reverse order afterwards. The
// body keeps the registry and the window in an inner scope, so both are gone before the program
// contents and the event manager.
class ItemProductionWiring : public testing::Test
{
protected:
    ItemProductionWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the commerce windows
    }
    ~ItemProductionWiring() override
    {
        // The windows go while the engine still runs. The allocator holder is a member, so it
        // outlives this body and is still there for the shutdown.
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(ItemProductionWiring, ContentTenIsTheCraftingModelAndItsWindowIsRegistered)
{
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_ITEM_PRODUCTION);
        // The cast gives null both when no model was made and when it is of another class, so one
        // assertion covers both.
        auto* pModel = dynamic_cast<CItemProductionContents*>(kRegistry.GetContents(CONTENTS_ITEM_PRODUCTION));
        ASSERT_NE(pModel, nullptr);
        EXPECT_EQ(pModel->GetContentsID(), 10);
        pModel->ConfirmCraft(1, 1, 1, 1);
        EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "nothing to confirm before an NPC opened it";

        // Declared after the registry and so destroyed before it, while the model it bound still
        // exists.
        std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(CItemProductionContents::kWindowType, 0));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetWindowType(), 149);
        EXPECT_EQ(pWindow->GetWindowName(), "ItemProduction");
        EXPECT_TRUE(pWindow->BindContents()) << "the window finds the registry's model";
    }
    pProgramContents.reset();
}

} // namespace
