// A start-up that cannot make its window ends without a box of its own: the critical log must say which
// step failed and why, or the user's report reads "it ends silently".
#include "WindowProbe.h"

#include "client/app/startup/StartUpFailure.h"
#include "client/shell/ShellGlobals.h"
#include "platform/dxsetup/DirectXSetup.h"

#include "support/CriticalLogCapture.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

using test::WindowProbe;
// Makes the creation of the main window fail at three different steps and compares the critical
// log with the line expected for each. A class name already taken, a hook that refuses windows and
// a replaced DirectX version query each stop CreateMainWindow at a chosen point, while a recorder
// catches the message boxes. The hook and the replaced query are removed again in the test that
// set them, since they would otherwise act on later tests.
constexpr const wchar_t* kClassName = WindowProbe::kClassName;

// Refuses every window this thread tries to create, as a display that is not ready yet would.
LRESULT CALLBACK RefuseWindows(int nCode, WPARAM wParam, LPARAM lParam)
{
    // A nonzero answer to this code makes Windows abandon the creation, so the create call returns
    // null.
    if (nCode == HCBT_CREATEWND)
        return 1;
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Leaves both outputs unwritten and returns 0, which the start-up must take as a query that gave
// no version.
int DirectXWithoutQuery(unsigned long*, unsigned long*)
{
    return 0;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    // A text shorter than the start compares as different, and an empty start matches every text.
    return text.compare(0, start.size(), start) == 0;
}

TEST(StartUpFailure, TheFailedStepIsLoggedAndTheFailureReturned)
{
    test::CriticalLogCapture log;
    // In this wide format %s takes a wide string and %hs a narrow one, and %lu needs the unsigned
    // long argument. The log adds the prefix and the line end.
    EXPECT_FALSE(StartUpFailed(L"the %s step %hs (error %lu)", L"wide", "narrow", 5ul));
    EXPECT_EQ("Start-up failed: the wide step narrow (error 5)\r\n", log.Text());
}

TEST(StartUpFailure, AWindowClassThatCannotBeRegisteredIsLoggedWithItsError)
{
    test::CriticalLogCapture log;
    test::MessageBoxRecorder boxes;
    WNDCLASSW taken{};
    taken.lpfnWndProc = &DefWindowProcW;
    taken.hInstance = GetModuleHandleW(nullptr);
    taken.lpszClassName = kClassName;
    // Holding the name for the same module makes the probe's own registration fail with 1410, the
    // Windows error for a class that already exists.
    ASSERT_NE(0, RegisterClassW(&taken));
    {
        WindowProbe app;
        EXPECT_FALSE(app.CreateMainWindow(kClassName, L"Title", 0, 0, 640, 480, false));
        EXPECT_EQ(nullptr, app.GetHwnd());
    }
    EXPECT_EQ(0u, boxes.Count()) << "the step has no box of its own";
    EXPECT_EQ("Start-up failed: the window class OrvantaWindowTest could not be registered (error 1410)\r\n",
              log.Text());
}

TEST(StartUpFailure, AWindowThatCannotBeCreatedIsLoggedAndLeavesNoWindowBehind)
{
    test::CriticalLogCapture log;
    test::MessageBoxRecorder boxes;
    // Limited to the current thread, so windows made by other threads are not refused.
    const HHOOK hook = SetWindowsHookExW(WH_CBT, &RefuseWindows, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    {
        WindowProbe app;
        EXPECT_FALSE(app.CreateMainWindow(kClassName, L"Title", 0, 0, 640, 480, false));
        EXPECT_EQ(nullptr, app.GetHwnd());
        EXPECT_EQ(nullptr, g_hAppWindow);
    }
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(0u, boxes.Count()) << "the step has no box of its own";
    const std::string text = log.Text();
    // Only the start is compared, as the error number is left open; the newline count then shows
    // that a single line was logged.
    EXPECT_TRUE(StartsWith(text, "Start-up failed: the window could not be created (error ")) << text;
    EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;
}

TEST(StartUpFailure, ADirectXThatCannotBeAskedLogsTheBoxAndTheStep)
{
    const DirectXSetupVersionFn previous = SetDirectXSetupVersionHook(&DirectXWithoutQuery);
    test::CriticalLogCapture log;
    {
        // Answers the install question with Cancel, so the start-up gives up at this step after
        // one box.
        test::MessageBoxRecorder boxes(IDCANCEL);
        WindowProbe app;
        EXPECT_FALSE(app.CreateMainWindow(kClassName, L"Title", 0, 0, 640, 480, false));
        EXPECT_EQ(1u, boxes.Count());
    }
    SetDirectXSetupVersionHook(previous);
    // The log holds the box's text first and the failed step after it, in the order they happened.
    EXPECT_EQ("CsMessage: Your DirectX 9.0 version is out of date. Do you want to install the latest DirectX?\r\n"
              "Start-up failed: DirectX 9.0c or one of its libraries is missing\r\n",
              log.Text());
}

} // namespace
