// The guild window as the running game wires it: the contents factory makes the guild model (content 33),
// the start-up registration the guild window (79) and the rank windows (80, 81), and the guild key of the
// real game input reaches the window through the window manager's "show window tab" operation: hidden it
// opens on its first page, shown on another page it returns to the first, shown on the first it closes.
#include "client/shell/cResist.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/social/GuildWindowAnswers.h"
#include "client/windows/social/cCommunity.h"
#include "client/windows/social/cCommunityContent.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/client/ProgramWindowService.h"
#include "support/engine/TestRenderer.h"
#include "AppSeams.h"
#include "ProgramRegistries.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <utility>

namespace {

// Builds the program's real chain from key press to window: input, bindings, window manager,
// creators and guild model. Much of it is process-wide, so the fixture saves the old creators and
// the old manager and puts them back afterwards.
class GuildWindowsWiring : public testing::Test
{
protected:
    // The order in the body matters: the engine starts first, then come the renderer, the shared
    // sprite properties and the string pools, and only then the windows and contents that use
    // them.
    GuildWindowsWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        // Saved before the game's windows are installed, because that step registers its own
        // creators for these types.
        for (const int nType : {WT_GUILD, WT_GUILD_SET, WT_RANK_VIEW})
            m_kSaved.emplace_back(nType, UI::GetWindowCreator(nType));
        app_test::InstallGameWindows();
        test::InstallWindowService();
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
        m_pContents = std::make_unique<app_test::ProgramContents>();
        m_pRegistry = std::make_unique<ContentsSystem>();
        // Only the guild model is made, not every content; ConnectAll follows once it exists.
        m_pRegistry->CreateContents(CONTENTS_COMMUNITY);
        m_pRegistry->ConnectAll();
        // The default bindings are what ties the G key to the guild window.
        m_kBindings.SetDefaults();
        m_kInput.SetBindings(&m_kBindings);
    }
    ~GuildWindowsWiring() override
    {
        m_kManager.Destroy(); // the windows leave the model first
        m_pRegistry.reset();
        m_pContents.reset();
        g_pGameIF = m_pSavedManager;
        test::RemoveWindowService();
        app_test::RemoveGameWindows();
        for (const auto& kSaved : m_kSaved)
            UI::RegisterWindowCreator(kSaved.first, kSaved.second);
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // Let go here, since a member would otherwise be destroyed only after the engine has shut
        // down.
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    // Sends the key down and then up, so every call is a complete press and the next one starts
    // from a released key.
    void PressGuildKey()
    {
        for (const uint32_t uMessage : {WM_KEYDOWN, WM_KEYUP}) {
            cGameInput::sKEY_MESSAGE kMessage;
            kMessage.uMessage = uMessage;
            kMessage.wParam = 'G';
            // The layout of a Windows key message: the repeat count 1 in the low word and the scan
            // code from bit 16 up. A scan code of 0x22 gives 0x220001.
            kMessage.lParam = static_cast<intptr_t>((MapVirtualKeyW('G', MAPVK_VK_TO_VSC) << 16) | 1u);
            m_kInput.OnMessage(kMessage);
        }
    }
    // Null while the guild window is not shown, which is how the tests see that the key has closed
    // it.
    cCommunity* Shown() { return cGameInterface::GetShownWindowSafe<cCommunity>(); }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    std::vector<std::pair<int, UI::WindowCreator>> m_kSaved;
    test::FakeMessageBoxes m_kMessages;
    GameEventMng m_kEvents;
    cResist m_kResist;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    std::unique_ptr<app_test::ProgramContents> m_pContents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    // The input is given a pointer to these bindings, so they are declared before it and outlive
    // it.
    sMACRO_KEY m_kBindings{};
    cGameInput m_kInput;
};

TEST_F(GuildWindowsWiring, TheGuildKeyOpensTheGuildWindowOnItsFirstPage)
{
    ASSERT_NE(dynamic_cast<cCommunityContent*>(m_pRegistry->GetContents(CONTENTS_COMMUNITY)), nullptr);
    PressGuildKey();
    cCommunity* pWindow = Shown();
    ASSERT_NE(pWindow, nullptr) << "the start-up registered the guild window";
    EXPECT_EQ(pWindow->GetWindowName(), "Community");
    EXPECT_EQ(pWindow->GetTab(), cCommunity::TAB_MEMBERS);

    pWindow->SelectTab(cCommunity::TAB_HISTORY);
    PressGuildKey();
    // The same pointer shows that the window stayed open and only changed its page.
    ASSERT_EQ(Shown(), pWindow) << "shown on another page, the key returns to the first";
    EXPECT_EQ(pWindow->GetTab(), cCommunity::TAB_MEMBERS);

    // The community menu's entry shows the current tab again.
    pWindow->SelectTab(cCommunity::TAB_MANAGE);
    // Unlike the key, this call must keep the page: it starts on the manage tab and has to end
    // there.
    SelectCommunityTab();
    EXPECT_EQ(pWindow->GetTab(), cCommunity::TAB_MANAGE);

    // The key closes the window only from its first page; pressed on the manage tab it would just
    // go back to the first.
    pWindow->SelectTab(cCommunity::TAB_MEMBERS);
    PressGuildKey();
    EXPECT_EQ(Shown(), nullptr) << "shown on its first page, the key closes it";
}

TEST_F(GuildWindowsWiring, TheRankWindowsAreRegisteredAndCloseWithTheGuildWindow)
{
    PressGuildKey();
    ASSERT_NE(Shown(), nullptr);
    // A non-null window shows that the start-up registered a creator for this type.
    ASSERT_NE(m_kManager.OpenWindow(WT_GUILD_SET), nullptr);
    ASSERT_NE(m_kManager.OpenWindow(WT_RANK_VIEW), nullptr);
    // Only the guild window is named here; the two rank windows have to close along with it.
    m_kManager.CloseWindow(WT_GUILD);
    EXPECT_FALSE(m_kManager.IsShowWindow(WT_GUILD_SET));
    EXPECT_FALSE(m_kManager.IsShowWindow(WT_RANK_VIEW));
}

} // namespace
