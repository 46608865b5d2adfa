// The login window: its keys, its mouse and buttons, the option reset, and what it leaves behind.

#include "LobbyTestSupport.h"

#include "client/lobby/CLogin.h"
#include "client/network/GameProtocol.h"
#include "client/shell/AppMessage.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/ShellLaunch.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

// Runs the login window without a screen: key messages are built by hand and buttons are pressed
// by firing their events. What the window does is then read from the focused edit box, the printed
// codes, the frames at the server or the addresses kept by RecordOpen. The fixture owns the window
// that Build makes and swaps the shell's open routine for the recorder, so no browser starts.
// Edition and config values must be set before Build, because building may already log in.
constexpr LPARAM kRepeat = LPARAM(1) << 30;

// An lParam of 0 makes a key-down a fresh press; kRepeat sets bit 30, with which Windows marks a
// key that was already down.
App::sAPP_MESSAGE Key(UINT uMessage, WPARAM wKey, LPARAM lParam = 0)
{
    return App::sAPP_MESSAGE{nullptr, uMessage, wKey, lParam, {}};
}

// Global because RecordOpen is a plain function pointer and has no object to write to; SetUp
// empties it so that one test does not see another's addresses.
std::vector<std::wstring> g_kOpened;

// Returns true so that the caller takes the launch as done.
bool RecordOpen(const wchar_t* szAddress, const wchar_t* szParameters)
{
    EXPECT_EQ(nullptr, szParameters) << "a web address travels alone";
    g_kOpened.emplace_back(szAddress);
    return true;
}

class LoginWindowTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        g_kOpened.clear();
        m_pfnSavedOpen = SetShellOpen(&RecordOpen);
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, since its end still works on the
        // login contents and the input method.
        m_pWindow.reset();
        SetShellOpen(m_pfnSavedOpen);
        LobbyTest::TearDown();
    }

    CLogin& Build()
    {
        m_pWindow = std::make_unique<CLogin>();
        // Binding comes before Build. The check is not fatal because this function returns a
        // reference.
        EXPECT_TRUE(m_pWindow->BindContents());
        m_pWindow->Build();
        return *m_pWindow;
    }
    int Count(int nCode) const
    {
        int n = 0;
        for (int nPrinted : m_kMessages.kPrinted)
            n += nPrinted == nCode ? 1 : 0;
        return n;
    }

    std::unique_ptr<CLogin> m_pWindow;
    ShellOpenFn m_pfnSavedOpen = nullptr;
};

TEST_F(LoginWindowTest, TabMovesTheFocusBetweenTheBoxes)
{
    CLogin& kLogin = Build();
    ASSERT_EQ(kLogin.GetIdBox(), g_pFocusEditBox) << "an empty id box has the first focus";
    kLogin.OnKeyMessage(Key(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(kLogin.GetPasswordBox(), g_pFocusEditBox);
    // The focus is already on the password box, so a repeat that counted would move it back to the
    // id box.
    kLogin.OnKeyMessage(Key(WM_KEYDOWN, VK_TAB, kRepeat));
    EXPECT_EQ(kLogin.GetPasswordBox(), g_pFocusEditBox) << "an auto-repeat does nothing";
    kLogin.OnKeyMessage(Key(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(kLogin.GetIdBox(), g_pFocusEditBox);
}

TEST_F(LoginWindowTest, EnterLogsInOnceOnKeyUpHoweverLongItIsHeld)
{
    CLogin& kLogin = Build();
    kLogin.GetIdBox()->SetText(L"abc"); // refused: each attempt shows 10002
    kLogin.GetPasswordBox()->SetText(L"secret12");

    // Key-down just locks the button to show it pressed; the login waits for key-up. A held key
    // sends many key-downs but one key-up, so it makes one attempt.
    kLogin.OnKeyMessage(Key(WM_KEYDOWN, VK_RETURN));
    EXPECT_TRUE(kLogin.GetLoginButton()->IsLocked()) << "the button shows pressed";
    kLogin.OnKeyMessage(Key(WM_KEYDOWN, VK_RETURN, kRepeat));
    kLogin.OnKeyMessage(Key(WM_KEYDOWN, VK_RETURN, kRepeat));
    EXPECT_EQ(0, Count(LoginContents::kMsgInputRule)) << "key-downs never log in";
    kLogin.OnKeyMessage(Key(WM_KEYUP, VK_RETURN));
    EXPECT_FALSE(kLogin.GetLoginButton()->IsLocked());
    EXPECT_EQ(1, Count(LoginContents::kMsgInputRule));
}

TEST_F(LoginWindowTest, ThePasswordBoxHasTheFirstFocusWhenTheIdIsKnown)
{
    // A window of its own, as the id must be filled in after Build and the first focus then chosen
    // again.
    CLogin kLogin;
    ASSERT_TRUE(kLogin.BindContents());
    kLogin.Build();
    kLogin.GetIdBox()->SetText(L"player1");
    kLogin.SetFirstFocus();
    EXPECT_EQ(kLogin.GetPasswordBox(), g_pFocusEditBox);
}

TEST_F(LoginWindowTest, TheLoginOptionResetClearsTheWordAndTellsTheWindow)
{
    struct Observer : IUIContentObserver<LoginContents>
    {
        void Notify(const int& nID, ContentsStream&) override { kIDs.push_back(nID); }
        std::vector<int> kIDs;
    } kObserver;
    // The observer lives on the stack and is removed before the checks, so the contents keep no
    // pointer to it.
    Login()->AddObserver(0, &kObserver);
    m_pResist->m_Global.nLoginCheckBox = 1;
    m_pEvents->FireEvent(GE_LOGIN_OPTION_RESET, nullptr);
    Login()->RemoveObserver(&kObserver);
    EXPECT_EQ(0u, m_pResist->m_Global.nLoginCheckBox);
    // Exactly one notice, with ID 0.
    EXPECT_EQ(std::vector<int>{0}, kObserver.kIDs);
}

TEST_F(LoginWindowTest, AnOwnLoginPageEditionHidesThePanelAndLogsInWithTheStoredPairAtBuild)
{
    // All three values are set before Build, because the window sends the login while it is being
    // built. This pair would be refused as too short in edition 2, so its arrival also shows that
    // the rules are skipped.
    m_pConfig->SetServiceType(1);
    m_pConfig->SetUserID("ab");
    m_pConfig->SetPassword("x");
    auto pServer = StartAccountServer();
    CLogin& kLogin = Build();
    EXPECT_FALSE(kLogin.GetLoginPanel().IsVisible());
    EXPECT_FALSE(kLogin.GetExitBar().IsVisible());
    EXPECT_EQ(0, kLogin.UpdateMouse());
    test::PeerFrame kFrame;
    ASSERT_TRUE(pServer->WaitForFrameOfType(protocol::TypeLogin, kFrame, kWaitMs));
    test::PayloadReader kReader(kFrame.payload);
    // The fixed word and the channel code come first and are read off to reach the id.
    kReader.U32();
    kReader.ShortText();
    EXPECT_EQ("ab", kReader.ShortText());
    EXPECT_EQ("x", kReader.ShortText());
}

// A window that counts the WM_DESTROY messages it is sent.
int g_nDestroyed = 0;
LRESULT CALLBACK CountDestroy(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    if (uMessage == WM_DESTROY)
        ++g_nDestroyed;
    // The other messages need the default handling too; without it the window could not even be
    // created.
    return DefWindowProcW(hWnd, uMessage, wParam, lParam);
}

TEST_F(LoginWindowTest, TheExitButtonSendsDestroyToTheGameWindow)
{
    WNDCLASSW kClass{};
    kClass.lpfnWndProc = &CountDestroy;
    kClass.hInstance = GetModuleHandleW(nullptr);
    kClass.lpszClassName = L"LobbyExitTestWindow";
    RegisterClassW(&kClass);
    // Created without the visible style and never shown, so nothing appears on the desktop.
    HWND hWnd = CreateWindowExW(0, kClass.lpszClassName, L"game", WS_OVERLAPPED, 0, 0, 32, 32, nullptr, nullptr,
                                kClass.hInstance, nullptr);
    ASSERT_NE(nullptr, hWnd);
    // The exit button finds its target through this global, so it is set before the press.
    g_hAppWindow = hWnd;
    g_nDestroyed = 0;

    CLogin& kLogin = Build();
    ASSERT_TRUE(kLogin.GetExitBar().IsVisible());
    kLogin.GetExitButton()->FireUIEvent(1, nullptr);
    // Read before DestroyWindow below, which sends a WM_DESTROY of its own and would make the
    // count 2.
    EXPECT_EQ(1, g_nDestroyed);

    DestroyWindow(hWnd);
    // A class can be unregistered only when no window of it is left, hence after DestroyWindow.
    UnregisterClassW(kClass.lpszClassName, kClass.hInstance);
}

TEST_F(LoginWindowTest, TheHomePageButtonHandsTheEditionsAddressToTheLaunchRoutine)
{
    // The expected address comes from the config itself, so the test holds for any edition that
    // has one.
    const std::wstring kAddress = m_pConfig->GetHomePage();
    ASSERT_FALSE(kAddress.empty());
    CLogin& kLogin = Build();
    kLogin.GetHomePageButton()->FireUIEvent(1, nullptr);
    EXPECT_EQ(std::vector<std::wstring>{kAddress}, g_kOpened);
}

TEST_F(LoginWindowTest, AnEditionWithoutAHomePageOpensNothing)
{
    // A new config has no home page yet. It replaces the fixture's before the window is built.
    m_pConfig = std::make_unique<CServiceConfig>();
    ASSERT_STREQ(L"", m_pConfig->GetHomePage());
    CLogin& kLogin = Build();
    kLogin.OnGotoHomePage();
    EXPECT_TRUE(g_kOpened.empty());
}

TEST_F(LoginWindowTest, TheWindowEmptiesItsBoxesAndReleasesTheBackgroundWhenItGoes)
{
    CLogin& kLogin = Build();
    cEditBox* pPassword = kLogin.GetPasswordBox();
    // The box has the focus while its text is set, so the global focus pointer and the input
    // method both have something to lose when the window goes.
    pPassword->SetFocus();
    pPassword->SetText(L"secret12");
    m_pWindow.reset();
    EXPECT_EQ(nullptr, g_pFocusEditBox);
    // Starts as "-" so that a GetText that wrote nothing would fail the check.
    std::wstring kTyped = L"-";
    g_IMEContext.GetText(kTyped);
    EXPECT_EQ(L"", kTyped) << "nothing typed is left in the input method";
    // The contents outlive the window, so a background node or an observer ID left here would
    // belong to a window that is gone.
    EXPECT_EQ(nullptr, Login()->GetBackground().GetNode());
    EXPECT_EQ(0u, Login()->GetIDCount());
}

} // namespace
} // namespace lobbytest
