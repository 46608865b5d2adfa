// The encyclopedia as the running game wires it: the contents factory makes its model (content 28), the
// character group's registration its window (141), and the windows port answers the reward packet's
// family with the one the window's claim kept.
#include "client/network/port/IGameWindows.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/EncyclopediaContents.h"
#include "client/windows/character/cEncyclopedia.h"
#include "client/world/playerdata/CDataMng.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/client/ProgramWindowService.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Lighter than a full window fixture: it sets up no renderer and no player data. A test that needs
// a window creates the manager itself and supplies its own data.
class EncyclopediaWiring : public testing::Test
{
protected:
    EncyclopediaWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the game windows
        app_test::InstallGameWindowsPort();
        test::InstallWindowService();
    }
    ~EncyclopediaWiring() override
    {
        // A test that stops at a failed assertion leaves its manager behind, so it is deleted here
        // before the window service and the registrations go. After a complete run the pointer is
        // already null and the delete does nothing.
        delete g_pGameIF;
        g_pGameIF = nullptr;
        test::RemoveWindowService();
        app_test::RemoveGameWindowsPort();
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(EncyclopediaWiring, ContentTwentyEightIsTheEncyclopediaModel)
{
    // Declared before the model so that it is destroyed after it, and in place when the factory is
    // asked for the content.
    const app_test::ProgramContents kProgramContents;
    std::unique_ptr<IUIContentBase> pContents(CreateContentsObject(CONTENTS_ENCYCLOPEDIA));
    ASSERT_NE(dynamic_cast<EncyclopediaContents*>(pContents.get()), nullptr);
    EXPECT_EQ(pContents->GetContentsID(), 28);
}

TEST_F(EncyclopediaWiring, ThePortAnswersTheFamilyTheWindowsClaimKept)
{
    net::IGameWindows& kPort = net::GetGameWindows();
    EXPECT_EQ(kPort.GetEncyclopediaEntryID(), 0u) << "no manager";

    // Held by pointer so that it can outlive the registry in the block below; it is reset only
    // after that block has closed.
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_ENCYCLOPEDIA);
        auto* pContents = dynamic_cast<EncyclopediaContents*>(kRegistry.GetContents(CONTENTS_ENCYCLOPEDIA));
        ASSERT_NE(pContents, nullptr);
        auto pEntry = std::make_unique<sBOOK_INFO>();
        pEntry->nFamilyID = 201;
        // The map takes ownership of the entry, and its key is the same 201 that the entry carries
        // as its family.
        pContents->m_mapBook[201] = std::move(pEntry);
        CDataMng kData;
        kData.GetInven().SetOpenSlotCount(21);
        CDataMng* pSavedData = std::exchange(g_pDataMng, &kData);

        g_pGameIF = new cGameInterface;
        GetWindows().OpenWindow(cEncyclopedia::kWindowType);
        auto* pWindow = dynamic_cast<cEncyclopedia*>(g_pGameIF->GetWindow(cEncyclopedia::kWindowType));
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetContents(), pContents);
        // Opening the window claims nothing, so the port still answers 0. Only the click on the
        // name of family 201 prints the claim message and makes the port answer 201.
        EXPECT_EQ(kPort.GetEncyclopediaEntryID(), 0u);
        pWindow->OnNameButton(201);
        EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEncyclopedia::kMsgClaim});
        EXPECT_EQ(kPort.GetEncyclopediaEntryID(), 201u);

        // The window points at the model that the registry owns, and the global points at a local
        // data manager. Both uses have to end before the block destroys those objects.
        delete g_pGameIF;
        g_pGameIF = nullptr;
        g_pDataMng = pSavedData;
    }
    pProgramContents.reset();
}

} // namespace
