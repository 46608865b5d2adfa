// The seal collection as the running game wires it: the contents factory makes its model (content 32),
// which answers the stat tooltips' query (236), and the start-up registration its window (138).
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/character/cZavoViruziContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the allocator holder, the engine and the window registrations around one test, which then
// creates a model through a contents registry, fires an event at it and makes its window by type
// number. The model is reached only through the registry and the event, so both the creation and
// the event hookup are exercised. Teardown runs in reverse: registrations go first, then the
// engine, and the holder last as a member.
class SealWiring : public testing::Test
{
protected:
    SealWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the game windows
    }
    ~SealWiring() override
    {
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(SealWiring, ContentThirtyTwoIsTheSealModelAndItsWindowIsRegistered)
{
    GameEventMng kEvents;
    // Made before the registry, which creates the model while this object is alive.
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_ZAVO_VIRUZI);
        // The cast gives null both for an absent entry and for a model of another class, so the
        // check below covers both.
        auto* pModel = dynamic_cast<cZavoViruziContents*>(kRegistry.GetContents(CONTENTS_ZAVO_VIRUZI));
        ASSERT_NE(pModel, nullptr);
        EXPECT_EQ(pModel->GetContentsID(), 32);
        // Neither starting value is 0, so the 0 read back can only have been written by a handler
        // of the event.
        cZavoViruziContents::sSTAT_BONUS kQuery{3, -1};
        kEvents.FireEvent(GE_SEAL_GET_STAT_BONUS, &kQuery);
        EXPECT_EQ(kQuery.nBonus, 0) << "the model answers the stat tooltip's query";

        std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(138, 0));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetWindowType(), 138);
        EXPECT_EQ(pWindow->GetWindowName(), "ZavoViruzi");
    }
    // Released once the block has ended the window and then the registry, while the event manager
    // still exists.
    pProgramContents.reset();
}

} // namespace
