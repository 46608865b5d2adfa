// The friend model and its window as the running game wires them: the contents factory makes the model
// (content 23), the start-up registration the friend window (144), and the pop-up links open the list
// menus' memo dialogs (naming purposes 119 and 120).
#include "client/app/AppPopUpLinks.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/hud/cPopUpWindow.h"
#include "client/windows/social/cFriendListContents.h"
#include "client/windows/system/cCreateName.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>

namespace {

class FriendListWiring : public testing::Test
{
protected:
    FriendListWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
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

namespace {

TEST(FriendMemoWiring, TheListMenusMemoLinkOpensTheNamingDialogForItsPurpose)
{
    auto pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
    EngineStartup(pHolder.get());
    {
        NiPointer<test::TestRenderer> spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        InstallPopUpLinks();
        for (const int nPurpose : {cCreateName::PURPOSE_FRIEND_MEMO, cCreateName::PURPOSE_BLOCK_MEMO}) {
            GetPopUpLinks().OpenNamingDialog(nPurpose, 0, -1, -1);
            EXPECT_TRUE(cCreateName::IsInstanceOf(nPurpose, 0)) << nPurpose;
        }
        EXPECT_TRUE(cCreateName::DeleteInstance());
        RemovePopUpLinks();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
    }
    EngineShutdown();
}

} // namespace
