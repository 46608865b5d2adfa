// The infinite war's models and stage pop-ups as the running game wires them: the contents factory makes
// the stage model (content 37) and the ranking and reward model (content 38), each listening to its game
// events, and the start-up registration the five stage pop-ups (167, 168, 170, 171, 172).
#include "client/network/MainFramePayloads.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"
#include "client/windows/event/infinitewar/CInfiniteWarRankRewardContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// Runs the real creation and registration code once, with the engine's memory system started
// around it and message boxes replaced by a recorder. The test builds both models through a
// registry by content ID, fires one event at each through the event manager, and reads the effect
// from the recorder or the model. It then creates each pop-up by number. Lifetimes are nested:
// engine outside, then event manager, program contents, and the registry innermost.
class InfiniteWarWiring : public testing::Test
{
protected:
    InfiniteWarWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the event windows
    }
    // The windows are unregistered while the engine still runs. The allocator holder is a member,
    // so it is destroyed only after this body and outlasts EngineShutdown.
    ~InfiniteWarWiring() override
    {
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(InfiniteWarWiring, TheTwoModelsListenToTheirEventsAndTheStagePopUpsAreRegistered)
{
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        // The inner block destroys the registry before pProgramContents is reset and while kEvents
        // still exists. An ASSERT that returns early unwinds in the same order.
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_INFINITE_WAR);
        kRegistry.CreateContents(CONTENTS_INFINITE_WAR_RANK_REWARD);
        // The cast yields null both for a missing object and for one of another class, so the
        // assertions below cover creation and concrete type together.
        auto* pWar = dynamic_cast<CInfiniteWarContents*>(kRegistry.GetContents(CONTENTS_INFINITE_WAR));
        auto* pRank =
            dynamic_cast<CInfiniteWarRankRewardContents*>(kRegistry.GetContents(CONTENTS_INFINITE_WAR_RANK_REWARD));
        ASSERT_NE(pWar, nullptr);
        ASSERT_NE(pRank, nullptr);
        uint8_t nNothing = 0;
        kEvents.FireEvent(CInfiniteWarContents::EVENT_WAR_MESSAGE, &nNothing);
        // Comparing the whole vector also fails if the event is handled twice or prints a second
        // message.
        EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{11080}));
        net::sRANK_BOARD_VALUES kSeasons;
        kSeasons.kValues = {1};
        kEvents.FireEvent(CInfiniteWarRankRewardContents::EVENT_FAME_SEASON_LIST, &kSeasons);
        EXPECT_TRUE(pRank->GetHallOfFame().received);

        const std::pair<int, const char*> kWindows[] = {{167, "InfiniteWarStartWindow"},
                                                        {168, "InfiniteWarGiveupWindow"},
                                                        {170, "InfiniteWarNextStageWindow"},
                                                        {171, "InfiniteWarAllClearWindow"},
                                                        {172, "InfiniteWarStartTimerWindow"}};
        for (const auto& [nType, pcName] : kWindows) {
            // Each window is owned by its loop pass and destroyed before the next type is created.
            std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(nType, 0));
            ASSERT_NE(pWindow, nullptr) << nType;
            EXPECT_EQ(pWindow->GetWindowType(), nType);
            EXPECT_EQ(pWindow->GetWindowName(), std::string(pcName));
        }
    }
    pProgramContents.reset();
}

} // namespace
