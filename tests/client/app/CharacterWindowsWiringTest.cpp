// The character windows as the running game wires them: the tamer status window made by the window
// factory, its tabs reached through the window manager's "show window tab" operation, and its deletion
// dialog closed where the message boxes close it and by a partner change's answer.
#include "client/shell/CServiceConfig.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/character/cPelkoStatus.h"
#include "client/windows/character/cTamerStatus.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/engine/TestRenderer.h"
#include "support/client/ProgramWindowService.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opens the two status windows in a real window manager and then works them only through the seams
// other libraries use: the interface host, the world hooks and a free function for the deletion
// dialog. Each call's effect is read back from the window object. The fixture puts its own manager
// in the global pointer and saves both the earlier manager and the earlier window creators, so
// that the program-wide state is the same after a test as before it.
class CharacterWindowsWiring : public testing::Test
{
protected:
    CharacterWindowsWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        // Both creators are read before InstallGameWindows registers its own; afterwards the
        // earlier ones could no longer be found.
        m_pfnSaved = UI::GetWindowCreator(cTamerStatus::kWindowType);
        m_pfnSavedPartner = UI::GetWindowCreator(cPelkoStatus::kWindowType);
        app_test::InstallGameWindows();
        app_test::InstallWorldHost();
        test::InstallWindowService();
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    ~CharacterWindowsWiring() override
    {
        // The manager is a member and outlives this body, so its windows are destroyed by hand
        // while the renderer, the sprite and string resources and the engine are still up.
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        test::RemoveWindowService();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindows();
        // Follows RemoveGameWindows, so that the removal cannot undo the restored creators.
        UI::RegisterWindowCreator(cTamerStatus::kWindowType, m_pfnSaved);
        UI::RegisterWindowCreator(cPelkoStatus::kWindowType, m_pfnSavedPartner);
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // Releases the renderer while the engine is running; left to the member's own destructor,
        // it would go after EngineShutdown.
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    // Gives null both when the manager opens no window and when the window is of another class, so
    // callers assert the result before using it.
    cTamerStatus* OpenTamerStatus()
    {
        return dynamic_cast<cTamerStatus*>(m_kManager.OpenWindow(cTamerStatus::kWindowType));
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    UI::WindowCreator m_pfnSaved = nullptr;
    UI::WindowCreator m_pfnSavedPartner = nullptr;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    CServiceConfig m_kConfig;
};

TEST_F(CharacterWindowsWiring, TheTamerStatusWindowsTabsFollowTheManagersTabOperation)
{
    cTamerStatus* pWindow = OpenTamerStatus();
    ASSERT_NE(pWindow, nullptr) << "the start-up registered the window's creator";
    UI::IInterfaceHost& kSeam = UI::GetInterfaceHost();
    EXPECT_FALSE(kSeam.ShowWindowTab(52, 0)) << "its tab is shown: the key closes it";
    // Tab 0 was showing and 2 is asked for, so the call switches and returns true; the same call
    // for the tab already shown returned false.
    EXPECT_TRUE(kSeam.ShowWindowTab(52, 2));
    EXPECT_EQ(pWindow->GetTab(), 2);
}

TEST_F(CharacterWindowsWiring, TheMessageBoxesCloseAndAPartnerChangeCloseTheDeletionDialog)
{
    m_kConfig.SetCountry(2);
    cTamerStatus* pWindow = OpenTamerStatus();
    ASSERT_NE(pWindow, nullptr);
    pWindow->OpenDeleteDialog(1);
    // Asserted, since the later check for a closed dialog would prove nothing if it had never
    // opened.
    ASSERT_TRUE(pWindow->IsModal());
    CloseTamerDeleteDialog();  // what the message boxes ask before certain boxes
    EXPECT_FALSE(pWindow->IsModal());

    // The first half closed the dialog, so it is opened again for the second way of closing it.
    pWindow->OpenDeleteDialog(1);
    GetWorldHost().RefreshTamerStatus();
    EXPECT_FALSE(pWindow->IsModal()) << "a partner change's answer";
}

TEST_F(CharacterWindowsWiring, ThePartnerObjectsCallsReachThePartnerStatusWindow)
{
    auto* pWindow = dynamic_cast<cPelkoStatus*>(m_kManager.OpenWindow(cPelkoStatus::kWindowType));
    ASSERT_NE(pWindow, nullptr) << "the start-up registered the window's creator";
    EXPECT_TRUE(UI::GetInterfaceHost().ShowWindowTab(53, 1));
    EXPECT_EQ(pWindow->GetTab(), 1);
    IWorldHost& kHooks = GetWorldHost();
    kHooks.ShowPartnerEvolutionPage();
    EXPECT_TRUE(pWindow->IsExpanded());
    kHooks.SetPartnerStatusCreature(32002);
    EXPECT_EQ(pWindow->GetCreatureId(), 32002u);
    // There is no partner to read from, so the refresh clears the id: 32002 set above becomes 0.
    kHooks.RefreshPartnerStatus();
    EXPECT_EQ(pWindow->GetPartner(), nullptr) << "no partner to take";
    EXPECT_EQ(pWindow->GetCreatureId(), 0u);
    // Nothing is read back from this call; it has to get through while the window has no partner.
    kHooks.SetPartnerStatusLevel(12);
    kHooks.ClosePartnerStatus();
    EXPECT_FALSE(m_kManager.IsShowWindow(cPelkoStatus::kWindowType));
}

} // namespace
