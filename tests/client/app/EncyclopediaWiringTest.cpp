// The encyclopedia as the running game wires it: the contents factory makes its model (content 28), the
// character group's registration its window (141), and the windows port answers the reward packet's
// family with the one the window's claim kept.
#include "client/app/AppGameInterfaceHooks.h"
#include "client/app/ClientContents.h"
#include "client/app/GameWindowsPort.h"
#include "client/network/port/IGameWindows.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/ui/WindowsGameInterface.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/EncyclopediaContents.h"
#include "client/windows/character/cEncyclopedia.h"
#include "client/world/CDataMng.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

class EncyclopediaWiring : public testing::Test
{
protected:
    EncyclopediaWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        InstallGameInterfaceHooks(); // registers the game windows
        InstallGameWindowsPort();
        InstallWindows();
    }
    ~EncyclopediaWiring() override
    {
        delete g_pGameIF;
        g_pGameIF = nullptr;
        RemoveWindows();
        RemoveGameWindowsPort();
        RemoveGameInterfaceHooks();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(EncyclopediaWiring, ContentTwentyEightIsTheEncyclopediaModel)
{
    std::unique_ptr<IUIContentBase> pContents(CreateClientContents(CONTENTS_ENCYCLOPEDIA));
    ASSERT_NE(dynamic_cast<EncyclopediaContents*>(pContents.get()), nullptr);
    EXPECT_EQ(pContents->GetContentsID(), 28);
}

TEST_F(EncyclopediaWiring, ThePortAnswersTheFamilyTheWindowsClaimKept)
{
    net::IGameWindows& kPort = net::GetGameWindows();
    EXPECT_EQ(kPort.GetEncyclopediaEntryID(), 0u) << "no manager";

    const ContentsObjectFactoryFn pfnSaved = SetContentsObjectFactory(&CreateClientContents);
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_ENCYCLOPEDIA);
        auto* pContents = dynamic_cast<EncyclopediaContents*>(kRegistry.GetContents(CONTENTS_ENCYCLOPEDIA));
        ASSERT_NE(pContents, nullptr);
        auto pEntry = std::make_unique<sBOOK_INFO>();
        pEntry->nFamilyID = 201;
        pContents->m_mapBook[201] = std::move(pEntry);
        CDataMng kData;
        kData.GetInven().SetOpenSlotCount(21);
        CDataMng* pSavedData = std::exchange(g_pDataMng, &kData);

        g_pGameIF = new cGameInterface;
        GetWindows().OpenWindow(cEncyclopedia::kWindowType);
        auto* pWindow = dynamic_cast<cEncyclopedia*>(g_pGameIF->GetWindow(cEncyclopedia::kWindowType));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetContents(), pContents);
        EXPECT_EQ(kPort.GetEncyclopediaEntryID(), 0u);
        pWindow->OnNameButton(201);
        EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEncyclopedia::kMsgClaim});
        EXPECT_EQ(kPort.GetEncyclopediaEntryID(), 201u);

        delete g_pGameIF;
        g_pGameIF = nullptr;
        g_pDataMng = pSavedData;
    }
    SetContentsObjectFactory(pfnSaved);
}

} // namespace
