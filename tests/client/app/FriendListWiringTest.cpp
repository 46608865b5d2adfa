// The friend model and its window as the running game wires them: the contents factory makes the model
// (content 23) and the start-up registration the friend window (144).
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/social/cFriendListContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that content 23 yields the friend model, that the model answers a query sent over the
// event bus, and that window type 144 yields the friend window. The fixture starts the engine and
// registers the windows before the test body runs, and undoes both in reverse order. In the test
// the bus comes first and the ContentsSystem sits in an inner block, so the model is gone before
// the program's contents and the bus are.
class FriendListWiring : public testing::Test
{
protected:
    FriendListWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        // The allocator holder must exist before this call and outlast EngineShutdown, which is
        // why a member owns it.
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the social windows
    }
    ~FriendListWiring() override
    {
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(FriendListWiring, ContentTwentyThreeIsTheFriendModelAndItsWindowIsRegistered)
{
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_FRIEND_LIST);
        auto* pModel = dynamic_cast<cFriendListContents*>(kRegistry.GetContents(CONTENTS_FRIEND_LIST));
        ASSERT_NE(pModel, nullptr);
        // The selection is set directly on the model and read back through the bus: 4 goes in,
        // nSelected starts at -1, and 4 must come out. An unanswered query would leave -1.
        pModel->SetSelected(4);
        int32_t nSelected = -1;
        kEvents.FireEvent(cFriendListContents::EVENT_SELECTED_QUERY, &nSelected);
        EXPECT_EQ(nSelected, 4) << "the model answers the menus' query";

        std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(144, 0));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetWindowType(), 144);
        EXPECT_EQ(pWindow->GetWindowName(), "FriendList");
    }
    pProgramContents.reset();
}

} // namespace
