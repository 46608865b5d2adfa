// The window manager's pop-up operations as the running game installs them: the menu is drawn and
// deleted through the manager's part, the manager's mouse, open and close questions reach it, and the
// protocol clears its target.
#include "client/network/port/IGameWindows.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/IInterfaceHost.h"
#include "client/windows/common/cPopUpWindow.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PopUpMenuWiring : public testing::Test
{
protected:
    PopUpMenuWiring() : m_pSavedCursorHost(UI::SetCursorHost(nullptr)), m_pCursor(std::make_unique<CCursor>())
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows();
    }
    ~PopUpMenuWiring() override
    {
        UI::GetInterfaceHost().DestroyPart(UI::PART_POPUP_MENU);
        app_test::RemoveGameWindows();
        m_pCursor.reset();
        UI::SetCursorHost(m_pSavedCursorHost);
        EngineShutdown();
    }

    void Press(CsPoint kPoint)
    {
        m_pCursor->SetPos(kPoint);
        m_pCursor->SetButtonState(CCursor::PRIMARY_DOWN);
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
    UI::ICursorHost* m_pSavedCursorHost;
    std::unique_ptr<CCursor> m_pCursor;
};

} // namespace

TEST_F(PopUpMenuWiring, WithoutTheMenuNothingIsOpenAndTheMouseGoesOn)
{
    UI::IInterfaceHost& kSeam = UI::GetInterfaceHost();
    Press({10, 10});
    EXPECT_FALSE(kSeam.IsPopUpMenuOpen());
    EXPECT_FALSE(kSeam.PopUpMenuMouse());
    kSeam.ClosePopUpMenu();
    EXPECT_FALSE(kSeam.RenderPart(UI::PART_POPUP_MENU, UI::LAYER_MAIN));
}

TEST_F(PopUpMenuWiring, TheManagersQuestionsAndItsPartReachTheMenu)
{
    UI::IInterfaceHost& kSeam = UI::GetInterfaceHost();
    // The menu as its part makes it, without its pictures (this program starts no engine).
    g_pPopUpWindow = new cPopUpWindow;

    g_pPopUpWindow->SetPopup(100, 100, 130, 0, cPopUpWindow::KIND_NONE, 0, 0);
    EXPECT_TRUE(kSeam.IsPopUpMenuOpen()) << "the main tooltip asks this";
    EXPECT_TRUE(kSeam.RenderPart(UI::PART_POPUP_MENU, UI::LAYER_MAIN)) << "the manager draws it as its part";
    Press({600, 600});
    EXPECT_TRUE(kSeam.PopUpMenuMouse()) << "a press outside is the menu's";
    EXPECT_FALSE(kSeam.IsPopUpMenuOpen());

    g_pPopUpWindow->SetPopup(100, 100, 130, 0, cPopUpWindow::KIND_NONE, 0, 0);
    m_pCursor->SetButtonState(CCursor::PRIMARY_UP);
    EXPECT_FALSE(kSeam.PopUpMenuMouse()) << "a release outside goes on to the windows";
    kSeam.ClosePopUpMenu();
    EXPECT_FALSE(kSeam.IsPopUpMenuOpen()) << "the Esc key's close";
    EXPECT_FALSE(kSeam.RenderPart(UI::PART_POPUP_MENU, UI::LAYER_MAIN)) << "a closed menu draws nothing";

    kSeam.DestroyPart(UI::PART_POPUP_MENU);
    EXPECT_EQ(g_pPopUpWindow, nullptr) << "the part deletes it";
}

// A channel change (1710) leaves the menu without the target it named.
TEST_F(PopUpMenuWiring, TheProtocolClearsTheMenusTarget)
{
    app_test::InstallGameWindowsPort();
    net::GetGameWindows().ClearPopUpTarget(); // no menu: nothing
    g_pPopUpWindow = new cPopUpWindow;
    g_pPopUpWindow->SetPopup(100, 100, 130, 0, cPopUpWindow::KIND_NONE, 4101, 7);
    ASSERT_EQ(g_pPopUpWindow->GetTarget(), 4101);
    net::GetGameWindows().ClearPopUpTarget();
    EXPECT_EQ(g_pPopUpWindow->GetTarget(), 0);
    EXPECT_EQ(g_pPopUpWindow->GetExtra(), 7) << "only the target";
    app_test::RemoveGameWindowsPort();
}
