// The NPC store model and window as the running game wires them: the contents factory makes the model
// (content 17) and the start-up registration the window (55), which binds the model.
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/commerce/CStoreContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets up the engine and the window registrations, then has one test create the store model
// through a contents registry and its window through the window factory. The two meet in the
// binding step, where the window looks up the model by itself, so the registry has to be alive and
// filled by then. The fake message boxes show whether a request to the model printed anything.
class StoreWiring : public testing::Test
{
protected:
    StoreWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the commerce windows
    }
    ~StoreWiring() override
    {
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(StoreWiring, ContentSeventeenIsTheStoreModelAndItsWindowIsRegistered)
{
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_STORE);
        // Null for a missing entry as well as for one of another class.
        auto* pModel = dynamic_cast<CStoreContents*>(kRegistry.GetContents(CONTENTS_STORE));
        ASSERT_NE(pModel, nullptr);
        EXPECT_EQ(pModel->GetContentsID(), 17);
        // No store has been opened, so the request has to end without printing a message.
        pModel->RequestBuyBack(1, 1);
        EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "nothing to buy back before a store opened";

        // Asks by the model's own constant, while the check below compares the type with the
        // literal 55, so a change to either side shows up. Being declared after the registry, the
        // window is destroyed before the model it was bound to.
        std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(CStoreContents::kWindowType, 0));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetWindowType(), 55);
        EXPECT_EQ(pWindow->GetWindowName(), "Store");
        EXPECT_TRUE(pWindow->BindContents()) << "the window finds the registry's model";
    }
    // The registry ended with the block above, so nothing in it outlives this object.
    pProgramContents.reset();
}

} // namespace
