// The event model and its windows as the running game wires them: the contents factory makes the model
// (content 21) and the start-up registration the exp icon, the play-time gauge and the reward board.
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/event/EventContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the event model and its three windows through the same factory and registration calls the
// game uses. The fixture starts the engine on its own allocator and registers the windows; the
// test then sets up the event bus, the program's contents and a ContentsSystem that creates the
// model. The model is queried by an event on the bus, and the windows are made from their type
// numbers. The bus is declared first, so it outlives the model that listens to it.
class EventWindowsWiring : public testing::Test
{
protected:
    EventWindowsWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        // The engine runs on the holder m_pHolder owns, so the holder is made in the initialiser
        // list and is freed after the destructor body has shut the engine down.
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the event windows
    }
    ~EventWindowsWiring() override
    {
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(EventWindowsWiring, ContentTwentyOneIsTheEventModelAndItsWindowsAreRegistered)
{
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_EVENT);
        auto* pModel = dynamic_cast<EventContents*>(kRegistry.GetContents(CONTENTS_EVENT));
        ASSERT_NE(pModel, nullptr);
        // No handler leaves -1 in place, so reading 0 shows that the model received the query and
        // wrote its answer through the pointer.
        int32_t nAnswer = -1;
        kEvents.FireEvent(EventContents::EVENT_EXP_QUERY, &nAnswer);
        EXPECT_EQ(nAnswer, 0) << "the model answers the quit confirmation's query";

        for (const auto& [nType, szName] : {std::pair<int, const char*>{158, "ExpWindowUI"},
                                            {159, "DailyEventUI"},
                                            {160, "RewardEventUI"}}) {
            // The test owns the window it gets back, and the pointer deletes it at the end of its
            // turn, while the model still exists.
            std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(nType, 0));
            ASSERT_NE(pWindow, nullptr) << nType;
            EXPECT_EQ(pWindow->GetWindowType(), nType);
            EXPECT_EQ(pWindow->GetWindowName(), szName);
        }
    }
    pProgramContents.reset();
}

} // namespace
