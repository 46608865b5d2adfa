/*
 * These tests drive the application's main window and its message procedure against the real
 * Windows API, using WindowProbe as the smallest possible application. They cover how a requested
 * size is fitted to the work area, how the window is created once the DirectX check passes, and
 * how WndProc passes messages to the application before the default handling. Tests that need a
 * real window skip themselves when no Direct3D 9 version can be read, while the outdated-version
 * case replaces the version query with a hook. Several globals are shared with the code under
 * test, so a test that sets a hook or a sound manager pointer puts it back itself.
 */
#include "WindowProbe.h"

#include "client/app/startup/CGameApp.h"
#include "client/app/startup/CWin32App.h"
#include "client/app/startup/WndProc.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/shell/ime/CIMM.h"
#include "client/shell/sound/CSoundMgr.h"
#include "platform/dxsetup/DirectXSetup.h"

#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace {

using test::WindowProbe;

// The expected left or top edge of a window, held at the start of the work area when the window is
// too long. From 0 to 1920 a length of 640 gives (1920 - 640) / 2 = 640; a length of 2000 gives
// -40, which becomes 0.
int CentredOn(LONG from, LONG to, int length)
{
    const int position = static_cast<int>(to - length - from) / 2;
    return position > from ? position : static_cast<int>(from);
}

// A size that does not fit is scaled down with its proportions kept, one that fits is left alone,
// and full screen is not limited at all.
TEST(CWin32App, SetWindowSizeFitsAWindowedSizeIntoTheWorkArea)
{
    WindowProbe app;
    // The largest client size depends on the frame of the current style, so the windowed style
    // must be set before the two maxima are read.
    app.SetWindowSize(640, 480, false); // the windowed style's frame decides the largest client
    const int maxWidth = app.GetMaxClientWidth();
    const int maxHeight = app.GetMaxClientHeight();
    // The first two rows need 1080 to be too high and 4000 too wide for this display; on a larger
    // one their expected values would not apply.
    ASSERT_LT(maxHeight, 1080) << "the test display is smaller than 1920 x 1080";
    ASSERT_LT(maxWidth, 4000);
    // A scaled side is rounded up to an even number: 1795 becomes 1796, and 1796 stays.
    const auto even = [](int value) { return value % 2 != 0 ? value + 1 : value; };

    struct Row
    {
        int width, height;
        bool fullScreen;
        int expectedWidth, expectedHeight;
    };
    // With a largest height of 1010, the first row's width is 1920 / 1080 * 1010 = 1795.5, cut to
    // 1795 and made even as 1796. With a largest width of 1910, the second row's height is 300 /
    // 4000 * 1910 = 143.25, cut to 143 and made 144. In the last row 0x10000 + 800 keeps its low
    // 16 bits, 800.
    const Row rows[] = {
        {1920, 1080, false, even(static_cast<int>(1920.0f / 1080.0f * static_cast<float>(maxHeight))), maxHeight},
        {4000, 300, false, maxWidth, even(static_cast<int>(300.0f / 4000.0f * static_cast<float>(maxWidth)))},
        {640, 480, false, 640, 480},
        {1920, 1080, true, 1920, 1080},        // full screen keeps the size
        {0x10000 + 800, 600, false, 800, 600}, // 16-bit values
    };
    for (const Row& row : rows) {
        // One application object takes all rows in turn, so a size or style left by the row before
        // must not influence the next result.
        app.SetWindowSize(row.width, row.height, row.fullScreen);
        EXPECT_EQ(static_cast<uint32_t>(row.expectedWidth), app.GetClientWidth()) << row.width << "x" << row.height;
        EXPECT_EQ(static_cast<uint32_t>(row.expectedHeight), app.GetClientHeight()) << row.width << "x" << row.height;
        EXPECT_EQ(row.fullScreen, app.IsFullScreen());
        EXPECT_EQ(row.fullScreen ? App::CWin32App::kFullScreenStyle : App::CWin32App::kWindowedStyle, app.GetStyle());
    }
}

// The inner block ends the application's life early, so the test can see that the destructor
// clears the global pointer the constructor set.
TEST(CWin32App, TheConstructorOwnsTheWindowApplicationPointer)
{
    {
        WindowProbe app;
        EXPECT_EQ(&app, g_pWin32App);
        EXPECT_EQ(App::CWin32App::kInitialStyle, app.GetStyle());
        RECT workArea{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
        EXPECT_EQ(workArea.right, app.GetWorkArea().right);
        // Adjusting an empty rectangle leaves just the frame, so bottom minus top is its total
        // height. If that runs from -31 to 8, it takes 39 off the work area's height.
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, App::CWin32App::kInitialStyle, FALSE, 0);
        EXPECT_EQ(workArea.bottom - workArea.top - (frame.bottom - frame.top), app.GetMaxClientHeight());
    }
    EXPECT_EQ(nullptr, g_pWin32App);
}

// The window is created with the real DirectX check, so a machine without a readable version skips
// the test instead of failing it.
TEST(CWin32App, CreatesACentredWindowWhenDirectXIsReady)
{
    unsigned long version = 0, revision = 0;
    if (DirectXSetupGetVersion(&version, &revision) == 0)
        GTEST_SKIP() << "no Direct3D 9 here: the DirectX check cannot pass";
    WindowProbe app;
    ASSERT_TRUE(app.CreateMainWindow(WindowProbe::kClassName, L"Title", 0, 0, 640, 480, false));
    const HWND window = app.GetHwnd();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(IsWindowVisible(window));
    // The live window carries further style bits, such as WS_VISIBLE, so only the bits of
    // kWindowedStyle are compared.
    EXPECT_EQ(App::CWin32App::kWindowedStyle,
              static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & App::CWin32App::kWindowedStyle);
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so right and bottom are the width and the height.
    EXPECT_EQ(640, client.right);
    EXPECT_EQ(480, client.bottom);
    RECT outer{};
    GetWindowRect(window, &outer);
    const RECT& work = app.GetWorkArea();
    // The length passed is the requested client size of 640 by 480, not the outer size with its
    // frame.
    EXPECT_EQ(CentredOn(work.left, work.right, 640), outer.left);
    EXPECT_EQ(CentredOn(work.top, work.bottom, 480), outer.top);
    EXPECT_NE(0u, GetClassLongPtrW(window, GCLP_HICON)) << "the class has the program's icon (resource 101)";
    EXPECT_NE(0u, GetClassLongPtrW(window, GCLP_HCURSOR)) << "and its pointer (resource 118)";
    EXPECT_GT(app.messages, 0) << "messages reach the application first";
}

// Stands in for the version query. It returns 1, because 0 means that no version could be read,
// and reports a version the application treats as outdated.
int OldDirectX(unsigned long* version, unsigned long* revision)
{
    *version = 0x00040008;
    *revision = 904;
    return 1;
}

// Creation fails whatever the user answers: Cancel ends at once, and OK tries the installer first.
// Each block has its own recorder, so the box counts start again from zero.
TEST(CWin32App, AnOldDirectXOffersItsInstallerAndEndsEitherWay)
{
    const DirectXSetupVersionFn previous = SetDirectXSetupVersionHook(&OldDirectX);
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    // The expected path is built from the folder of the running test program, not from the current
    // directory.
    const std::wstring installer =
        (std::filesystem::path(own).parent_path() / L"DirectX" / L"Jun2010" / L"DXSETUP.exe").wstring();
    const std::wstring question =
        L"Your DirectX 9.0 version is out of date. Do you want to install the latest DirectX?";
    {
        test::MessageBoxRecorder recorder(IDCANCEL);
        WindowProbe app;
        EXPECT_FALSE(app.CreateMainWindow(WindowProbe::kClassName, L"Title", 0, 0, 640, 480, false));
        ASSERT_EQ(1u, recorder.Count()) << "Cancel ends without starting anything";
        EXPECT_EQ(question, recorder.Boxes()[0].text);
        EXPECT_EQ(static_cast<unsigned>(MB_OKCANCEL), recorder.Boxes()[0].style);
    }
    {
        test::MessageBoxRecorder recorder(IDOK);
        WindowProbe app;
        EXPECT_FALSE(app.CreateMainWindow(WindowProbe::kClassName, L"Title", 0, 0, 640, 480, false));
        // Box 0 is the question and box 1 the error, which appears because no installer lies
        // beside the test program.
        ASSERT_EQ(2u, recorder.Count());
        EXPECT_EQ(L"ERROR_FILE_NOT_FOUND : " + installer, recorder.Boxes()[1].text)
            << "the installer is only started from its full path, when it is there";
        EXPECT_EQ(static_cast<unsigned>(MB_OKCANCEL), recorder.Boxes()[1].style);
    }
    SetDirectXSetupVersionHook(previous);
}

TEST(WndProc, RefusedSystemCommands)
{
    // The function under test takes only the command. It learns the full-screen flag from this
    // settings object, which therefore has to exist during the calls.
    cResist settings;
    struct Row
    {
        WPARAM command;
        bool refusedWindowed;
        bool refusedFullScreen;
    };
    // Moving is the one command here whose answer depends on the mode: it is allowed in a window
    // and refused in full screen. Windows uses the low four bits of the command itself, so SC_MOVE
    // | 0x2 must be treated like SC_MOVE.
    const Row rows[] = {
        {SC_SIZE, true, true},        {SC_MAXIMIZE, true, true},     {SC_KEYMENU, true, true},
        {SC_SCREENSAVE, true, true},  {SC_MONITORPOWER, true, true}, {SC_MOVE, false, true},
        {SC_MOVE | 0x2, false, true}, {SC_MINIMIZE, false, false},   {SC_RESTORE, false, false},
        {SC_CLOSE, false, false},
    };
    for (const Row& row : rows) {
        settings.m_Global.bFullScreen = 0;
        EXPECT_EQ(row.refusedWindowed, IsRefusedSystemCommand(row.command)) << std::hex << row.command;
        settings.m_Global.bFullScreen = 1;
        EXPECT_EQ(row.refusedFullScreen, IsRefusedSystemCommand(row.command)) << std::hex << row.command;
    }
}

// WndProc is called directly, so its return value and its effects can be checked without a message
// loop.
TEST(WndProc, HandlesActivationDestructionAndRefusedCommands)
{
    unsigned long version = 0, revision = 0;
    if (DirectXSetupGetVersion(&version, &revision) == 0)
        GTEST_SKIP() << "no Direct3D 9 here: the DirectX check cannot pass";
    WindowProbe app;
    ASSERT_TRUE(app.CreateMainWindow(WindowProbe::kClassName, L"Title", 0, 0, 640, 480, false));
    const HWND window = app.GetHwnd();

    CSoundMgr sounds; // never started: only its window state changes
    // WndProc reaches the sound manager through this global, which must be cleared before the
    // local object goes out of scope.
    g_pSoundMgr = &sounds;
    WndProc(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(0, g_bAppActive);
    EXPECT_FALSE(sounds.IsActive()) << "new sounds start silent while the window is inactive";
    WndProc(window, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(1, g_bAppActive);
    EXPECT_TRUE(sounds.IsActive());
    g_pSoundMgr = nullptr;

    EXPECT_EQ(0, WndProc(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0));
    EXPECT_FALSE(IsZoomed(window)) << "maximising is refused";

    // The probe now answers 1 for WM_SETTEXT. WndProc then returns without the default handling,
    // which would have changed the title.
    app.handledMessage = WM_SETTEXT;
    EXPECT_EQ(0, WndProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"changed")));
    wchar_t title[32] = {};
    GetWindowTextW(window, title, 32);
    EXPECT_STREQ(L"Title", title) << "a message the application handles gets no default handling";

    // This sends the message without destroying the window; the probe's destructor does that
    // later. The quit message it posts is taken off the queue below, so it cannot end a later
    // message loop.
    WndProc(window, WM_DESTROY, 0, 0);
    MSG quit{};
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, quit.wParam);
}

// Creation leaves the input method forced off, yet characters that arrive as WM_CHAR still reach
// the text once an input mode is set.
TEST(WndProc, CreationTurnsTheEditorOffAndTypedTextReachesTheInputMethodFilter)
{
    unsigned long version = 0, revision = 0;
    if (DirectXSetupGetVersion(&version, &revision) == 0)
        GTEST_SKIP() << "no Direct3D 9 here: the DirectX check cannot pass";
    WindowProbe app;
    ASSERT_TRUE(app.CreateMainWindow(WindowProbe::kClassName, L"Title", 0, 0, 640, 480, false));
    const HWND window = app.GetHwnd();
    EXPECT_NE(nullptr, g_IMM.GetModule()) << "creation loads the input method manager";
    EXPECT_EQ(1, g_IMEContext.m_bForcedOff);
    EXPECT_FALSE(g_IMEContext.IsImeAllowed());
    EXPECT_EQ(nullptr, ImmGetContext(window)) << "the game window itself never composes";

    g_IMEContext.SetInputMode(true, 20, nullptr);
    WndProc(window, WM_CHAR, L'h', 1);
    // The second character does not fit in one byte, so the test would notice if WndProc cut the
    // value to 8 bits: 0x0416 would become 0x16.
    WndProc(window, WM_CHAR, 0x0416, 1);
    std::wstring text;
    g_IMEContext.GetText(text);
    EXPECT_EQ(L"h\x0416", text);
    // The context is global, so the typed text would otherwise stay for the tests that follow.
    g_IMEContext.Clear();
}

} // namespace
