/*
 * Creates the real launcher dialog for each test, in a probe that starts no worker and no patch
 * sequence, and checks its layout, dragging, keys, clicks and repainting. Input is posted to the
 * queue and takes effect when Pump runs, so its checks come after a Pump. The repaint tests work
 * without further pumping: they empty the update region with UpdateWindow, change a bar or text,
 * and read the new region with GetUpdateRect before the next UpdateWindow clears it.
 */
#include "LauncherWindowProbe.h"

#include "launcher/LauncherResources.h"
#include "support/ModalScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Place of a child window in its parent's client coordinates.
RECT ChildRect(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    // A null source window means screen coordinates; the two points are the rectangle's top-left
    // and bottom-right corners.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void ExpectRect(const RECT& actual, int x, int y, int width, int height, const char* what)
{
    EXPECT_EQ(actual.left, x) << what;
    EXPECT_EQ(actual.top, y) << what;
    EXPECT_EQ(actual.right - actual.left, width) << what;
    EXPECT_EQ(actual.bottom - actual.top, height) << what;
}

class LauncherWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // Done before the window exists, so that real pointer messages do not put a button into
        // hover.
        test::ParkCursor();
        dialog.SetLaunchInfo(L"C:\\Game\\", 37, test::MakeLauncherConfig());
        ASSERT_TRUE(dialog.Create());
        window = dialog.GetSafeHwnd();
        Pump();
    }
    void Pump() { test::PumpThreadMessages(window); }

    test::LauncherWindowProbe dialog;
    HWND window = nullptr;
};

} // namespace

TEST_F(LauncherWindow, HasItsTitleSizeAndCentredPlace)
{
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"Orvanta Launcher");
    EXPECT_TRUE(IsWindowVisible(window));

    const RECT place = dialog.GetWindowRect();
    const RECT client = dialog.GetClientRect();
    EXPECT_EQ(place.right - place.left, 742);
    EXPECT_EQ(place.bottom - place.top, 525);
    EXPECT_EQ(client.right, 742) << "borderless: the client area is the whole window";
    EXPECT_EQ(client.bottom, 525);
    // Integer halves: on a 1024 x 768 screen the window stands at 141, 121.
    EXPECT_EQ(place.left, (GetSystemMetrics(SM_CXSCREEN) - 742) / 2);
    EXPECT_EQ(place.top, (GetSystemMetrics(SM_CYSCREEN) - 525) / 2);

    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);

    // The about item closes the system menu, after a separator.
    const HMENU systemMenu = GetSystemMenu(window, FALSE);
    ASSERT_NE(systemMenu, nullptr);
    const int count = GetMenuItemCount(systemMenu);
    // The separator is read at count - 2, so fewer than two items would give an invalid position.
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(systemMenu, count - 1), LauncherRes::kAboutCommand);
    wchar_t itemText[64] = {};
    GetMenuStringW(systemMenu, count - 1, itemText, 64, MF_BYPOSITION);
    EXPECT_STREQ(itemText, L"Velquistr \uC815\uBCF4(&A)...");
    EXPECT_TRUE((GetMenuState(systemMenu, count - 2, MF_BYPOSITION) & MF_SEPARATOR) != 0);
}

TEST_F(LauncherWindow, PlacesButtonsBarsAndWebViewAsLaidOut)
{
    ExpectRect(ChildRect(dialog.GetStartButton().GetSafeHwnd()), 58, 420, 97, 60, "start");
    ExpectRect(ChildRect(dialog.GetCloseButton().GetSafeHwnd()), 715, 7, 17, 17, "close");
    ExpectRect(ChildRect(dialog.GetOptionsButton().GetSafeHwnd()), 655, 4, 60, 20, "options");
    ExpectRect(ChildRect(dialog.GetPatchBar().GetSafeHwnd()), 217, 437, 446, 12, "patches bar");
    ExpectRect(ChildRect(dialog.GetDownloadBar().GetSafeHwnd()), 217, 453, 446, 12, "download bar");
    // The items bar lies exactly on the download bar; they share one strip of the window.
    ExpectRect(ChildRect(dialog.GetItemBar().GetSafeHwnd()), 217, 453, 446, 12, "items bar");

    const HWND web = dialog.GetWebView().GetSafeHwnd();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(GetDlgCtrlID(web), 1006);
    ExpectRect(ChildRect(web), 0, 26, 742, 390, "web view");
    const RECT placeholder = ChildRect(GetDlgItem(window, 1006));
    EXPECT_EQ(placeholder.left, 0);
    EXPECT_EQ(placeholder.top, 26) << "the template's placeholder moves to the view's corner";
    RECT browser{};
    // Checked only if GetBrowserRect reports a rectangle. It starts 2 pixels outside the view's
    // corner and ends at its edges: -2 + 744 = 742 and -2 + 392 = 390.
    if (dialog.GetWebView().GetBrowserRect(browser))
        ExpectRect(browser, -2, -2, 744, 392, "browser inside the view");

    EXPECT_EQ(dialog.GetStartButton().GetIndex(), 0);
    EXPECT_EQ(dialog.GetCloseButton().GetIndex(), 1);
    EXPECT_EQ(dialog.GetOptionsButton().GetIndex(), 3);
    EXPECT_FALSE(dialog.GetStartButton().IsButtonEnabled()) << "until the update is complete";
    EXPECT_EQ(dialog.GetStartButton().GetShownImage(), CBmpButton::IMAGE_DISABLED);
    EXPECT_EQ(dialog.GetCloseButton().GetShownImage(), CBmpButton::IMAGE_NORMAL);

    for (CProgressST* bar : {&dialog.GetPatchBar(), &dialog.GetDownloadBar(), &dialog.GetItemBar()}) {
        EXPECT_TRUE(bar->HasBitmap());
        EXPECT_EQ(bar->GetLower(), 0);
        EXPECT_EQ(bar->GetUpper(), 1);
        EXPECT_EQ(bar->GetPos(), 0);
    }
}

TEST_F(LauncherWindow, DragsByTheTitleBandAndNotBelowIt)
{
    // The band is y 0 to 25, just above the web view at 26; 25 and 26 test both sides of the edge.
    struct Case
    {
        int pressY;
        bool moves;
    } cases[] = {{0, true}, {25, true}, {26, false}, {200, false}};
    for (const Case& c : cases) {
        // Read anew for each case, since a drag leaves the window where it ended.
        const RECT before = dialog.GetWindowRect();
        test::PostMouse(window, WM_LBUTTONDOWN, 300, c.pressY);
        test::PostMouse(window, WM_MOUSEMOVE, 310, c.pressY + 12);
        test::PostMouse(window, WM_MOUSEMOVE, 313, c.pressY + 10);
        Pump();
        // Taken before the release, which ends the drag.
        const bool draggingWhileHeld = dialog.IsDragging();
        test::PostMouse(window, WM_LBUTTONUP, 313, c.pressY + 10);
        Pump();
        const RECT after = dialog.GetWindowRect();
        EXPECT_EQ(draggingWhileHeld, c.moves) << "press at y " << c.pressY;
        EXPECT_FALSE(dialog.IsDragging()) << "release ends the drag";
        EXPECT_EQ(GetCapture(), nullptr) << "release gives the mouse back";
        if (c.moves) {
            // First move: +10,+12. The window moved with it, so the second point, client (313, y+10),
            // lies +13,+10 further on the screen: +23,+22 in all.
            EXPECT_EQ(after.left - before.left, 23) << "press at y " << c.pressY;
            EXPECT_EQ(after.top - before.top, 22) << "press at y " << c.pressY;
        } else {
            EXPECT_EQ(after.left, before.left) << "press at y " << c.pressY;
            EXPECT_EQ(after.top, before.top) << "press at y " << c.pressY;
        }
        EXPECT_EQ(after.right - after.left, 742);
    }
}

TEST_F(LauncherWindow, EnterStartsTheGameOnlyOnceStartIsEnabledAndEscapeDoesNothing)
{
    test::PostKey(window, VK_RETURN);
    Pump();
    EXPECT_EQ(dialog.gameStarts, 0) << "before the update is complete";

    test::PostKey(window, VK_ESCAPE);
    Pump();
    EXPECT_FALSE(dialog.IsEndRequested());
    EXPECT_TRUE(IsWindowVisible(window)) << "Escape does not close the launcher";
    // Looks for a posted quit without removing it, as closing the launcher could end its message
    // loop that way.
    MSG quit;
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));

    // UpdateImage is not called: Enter goes by the enabled state, not by the picture shown.
    dialog.GetStartButton().EnableButton(true);
    test::PostKey(window, VK_RETURN);
    Pump();
    EXPECT_EQ(dialog.gameStarts, 1);
    EXPECT_FALSE(dialog.IsEndRequested()) << "ending is the game start's own decision";
}

TEST_F(LauncherWindow, ButtonsReportClicksAndMovingOverTheDialogEndsTheirHover)
{
    const HWND start = dialog.GetStartButton().GetSafeHwnd();
    const HWND options = dialog.GetOptionsButton().GetSafeHwnd();

    test::PostClick(start, 10, 10);
    Pump();
    EXPECT_EQ(dialog.gameStarts, 0) << "a disabled start button does not click";

    dialog.GetStartButton().EnableButton(true);
    dialog.GetStartButton().UpdateImage();
    test::PostClick(start, 10, 10);
    test::PostClick(options, 5, 5);
    Pump();
    EXPECT_EQ(dialog.gameStarts, 1);
    EXPECT_EQ(dialog.optionOpens, 1);

    // PostMouse sets the left-button flag on moves, yet the button shows hover: only a press it
    // received itself makes it pressed.
    test::PostMouse(options, WM_MOUSEMOVE, 5, 5);
    Pump();
    EXPECT_EQ(dialog.GetOptionsButton().GetShownImage(), CBmpButton::IMAGE_HOVER);
    // Posted to the dialog itself, so it arrives there although the web view covers that point.
    test::PostMouse(window, WM_MOUSEMOVE, 400, 300);
    Pump();
    EXPECT_EQ(dialog.GetOptionsButton().GetShownImage(), CBmpButton::IMAGE_NORMAL);

    // Pressed on the button, released on the dialog: no click, and the next move ends the picture.
    test::PostMouse(start, WM_LBUTTONDOWN, 10, 10);
    Pump();
    EXPECT_EQ(dialog.GetStartButton().GetShownImage(), CBmpButton::IMAGE_PRESSED);
    test::PostMouse(window, WM_LBUTTONUP, 400, 300);
    test::PostMouse(window, WM_MOUSEMOVE, 401, 300);
    Pump();
    // Still the 1 from the click above.
    EXPECT_EQ(dialog.gameStarts, 1);
    EXPECT_EQ(dialog.GetStartButton().GetShownImage(), CBmpButton::IMAGE_NORMAL);
}

TEST_F(LauncherWindow, BarsRepaintOnlyTheStripTheyChanged)
{
    UpdateWindow(window);
    RECT update{};
    // Nothing may be pending, or its area would be merged into the rectangles read below.
    ASSERT_FALSE(GetUpdateRect(window, &update, FALSE));

    dialog.SetPatchRange(4);
    dialog.SetPatchPos(2);
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    ExpectRect(update, 217, 437, 446, 12, "patches strip");
    EXPECT_EQ(dialog.GetPatchBar().GetPos(), 2);
    UpdateWindow(window);

    // A growing download repaints from just before its fill end, without erasing the track.
    dialog.SetDownloadRange(100);
    dialog.SetDownloadPos(50);
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    // Half of 446 is 223, so the fill ends at 217 + 223 = 440; the repaint starts one pixel
    // earlier at 439 and runs to the bar's end at 663, which is 224 wide.
    ExpectRect(update, 217 + 223 - 1, 453, 663 - (217 + 223 - 1), 12, "download strip from the fill end");
    // The erase count moves while UpdateWindow paints, so it is read on both sides of the call.
    const int erasesBefore = dialog.backgroundErases;
    UpdateWindow(window);
    EXPECT_EQ(dialog.backgroundErases, erasesBefore);

    // The next patch's download starts again at 0: the whole strip, erased.
    dialog.SetDownloadPos(0);
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    ExpectRect(update, 217, 453, 446, 12, "whole download strip");
    UpdateWindow(window);
    // Without the erase the old fill would stay visible, since position 0 paints nothing over it.
    EXPECT_EQ(dialog.backgroundErases, erasesBefore + 1);

    dialog.SetItemRange(10);
    dialog.SetItemPos(10);
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    // Full means 217 + 446 = 663, less the same one pixel.
    EXPECT_EQ(update.left, 663 - 1) << "a full items bar repaints from its end";
    UpdateWindow(window);

    // A download smaller than a kilobyte has the range 0..0; its positions must not divide by zero.
    dialog.SetDownloadRange(0);
    dialog.SetDownloadPos(5);
    // The position is clamped to the upper bound 0, and the strip is repainted whole instead of
    // from a computed fill end.
    EXPECT_EQ(dialog.GetDownloadBar().GetPos(), 0);
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    ExpectRect(update, 217, 453, 446, 12, "empty range: the whole strip");
    UpdateWindow(window);
}

TEST_F(LauncherWindow, StatusAndProgressTextsRepaintTheirAreas)
{
    UpdateWindow(window);
    RECT update{};
    dialog.SetStatusText(L"Update Completed");
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.left, 237);
    EXPECT_EQ(update.top, 423);
    // The line starts at 423, so 12 rows end at 435; the real height depends on the font, so only
    // a lower bound is fixed.
    EXPECT_GE(update.bottom, 435) << "at least the line's first 12 rows, and its descenders below them";
    EXPECT_EQ(dialog.GetStatusText(), L"Update Completed");
    // Without this the status area would still be pending, and its union with the progress area
    // would keep the top at 423 instead of 469.
    UpdateWindow(window);

    dialog.SetProgressText(L"9 Decompressing");
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.left, 217);
    EXPECT_EQ(update.top, 469);
    EXPECT_GE(update.bottom, 481);
}
