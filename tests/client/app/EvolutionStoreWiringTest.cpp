// The evolution exchange store as the running game wires it: the contents factory makes its model (content
// 43), which hears the store's events, and the start-up registration its window (146, "SpiritEvo").
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/character/cEvolutionStoreContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that the store's model can be made by its content number, that it hooks its events and
// unhooks them when it dies, and that its window can be made by type. The fixture brings up the
// engine and the window registration; the test adds the event bus, the program's contents and a
// ContentsSystem in an inner block. Closing that block destroys the model while the bus still
// exists, which lets the test count handlers before and after.
class EvolutionStoreWiring : public testing::Test
{
protected:
    EvolutionStoreWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        // Needs m_pHolder to be filled already; the holder stays alive until EngineShutdown in the
        // destructor has returned.
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the game windows
    }
    ~EvolutionStoreWiring() override
    {
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(EvolutionStoreWiring, ContentFortyThreeIsTheStoreModelAndItsWindowIsRegistered)
{
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_EVOLUTION_STORE);
        auto* pModel = dynamic_cast<cEvolutionStoreContents*>(kRegistry.GetContents(CONTENTS_EVOLUTION_STORE));
        ASSERT_NE(pModel, nullptr);
        EXPECT_EQ(pModel->GetContentsID(), 43);
        // Walks the store's events as one unbroken run of numbers from the first to the last. A
        // count of exactly 1 catches a handler that is missing as well as one added twice.
        for (int nEvent = GE_EVOLUTION_STORE_OPEN; nEvent <= GE_EVOLUTION_STORE_SPIRIT_RECEIVED; ++nEvent)
            EXPECT_EQ(kEvents.GetHandlerCount(nEvent), 1u) << nEvent;

        std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(146, 0));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetWindowType(), 146);
        EXPECT_EQ(pWindow->GetWindowName(), "SpiritEvo");
    }
    // The registry died at the brace above, and the model with it. A count still at 1 would mean
    // the bus kept a handler for a deleted object.
    EXPECT_EQ(kEvents.GetHandlerCount(GE_EVOLUTION_STORE_OPEN), 0u) << "the model's handlers went with it";
    pProgramContents.reset();
}

} // namespace
