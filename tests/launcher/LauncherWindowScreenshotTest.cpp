// A screenshot of the launcher window on the (virtual) display, checked against its skin.
#include "LauncherWindowProbe.h"

#include "launcher/LauncherResources.h"
#include "base/SystemMessageBox.h"
#include "support/ModalScript.h"
#include "support/ScreenCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

std::string Hex(COLORREF colour)
{
    char text[16];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

int CountPixels(const test::ScreenCapture& shot, const RECT& area, COLORREF colour)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            count += shot.Pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

// Pixels that differ from the skin's background bitmap: something was drawn over it. Glyph shapes and
// smoothing depend on the fonts the machine has, so text is found by what it covers, not by its exact colour.
int CountDrawnPixels(const test::ScreenCapture& shot, const RECT& area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            count += shot.Pixel(x, y) != test::BitmapResourcePixel(LauncherRes::kBackground, x, y) ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(LauncherWindowScreenshot, ShowsTheSkinButtonsBarsAndTexts)
{
    test::ParkCursor();
    test::LauncherWindowProbe dialog;
    dialog.SetLaunchInfo(L"C:\\Game\\", 37, test::MakeLauncherConfig());
    ASSERT_TRUE(dialog.Create());
    const HWND window = dialog.GetSafeHwnd();
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    dialog.SetStatusText(L"Updating [1/2]");
    dialog.SetProgressText(L"8 Patch Download [0.4MB / 1.2MB]");
    dialog.SetPatchRange(2);
    dialog.SetPatchPos(1);
    dialog.SetDownloadRange(1200);
    dialog.SetDownloadPos(400);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    test::PumpThreadMessages(window, 10);

    const test::ScreenCapture shot = test::ScreenCapture::Take(dialog.GetWindowRect());
    ASSERT_FALSE(shot.IsEmpty()) << "the screen could not be read";
    ASSERT_EQ(shot.Width(), 742);
    ASSERT_EQ(shot.Height(), 525);

    test::TempDir folder;
    EXPECT_TRUE(shot.SaveBmp(folder / "launcher-window.bmp"));
    shot.SaveBmp("Z:\\tmp\\launcher-window.bmp"); // a copy to look at; the test does not depend on it

    // The skin, where no control covers it: title band, panel, an empty part of a bar's track.
    for (const POINT p : {POINT{3, 3}, POINT{13, 12}, POINT{400, 12}, POINT{5, 25}, POINT{400, 417}, POINT{180, 500},
                          POINT{700, 510}, POINT{217, 453}, POINT{662, 464}}) {
        EXPECT_EQ(Hex(shot.Pixel(p.x, p.y)), Hex(test::BitmapResourcePixel(LauncherRes::kBackground, p.x, p.y)))
            << "background at " << p.x << "," << p.y;
    }
    // The buttons' pictures at their places: start disabled, close and options normal.
    for (const POINT p : {POINT{10, 10}, POINT{48, 30}, POINT{90, 55}})
        EXPECT_EQ(Hex(shot.Pixel(58 + p.x, 420 + p.y)),
                  Hex(test::BitmapResourcePixel(LauncherRes::kStartDisabled, p.x, p.y)))
            << "start button at " << p.x << "," << p.y;
    for (const POINT p : {POINT{1, 1}, POINT{4, 4}, POINT{8, 8}})
        EXPECT_EQ(Hex(shot.Pixel(715 + p.x, 7 + p.y)),
                  Hex(test::BitmapResourcePixel(LauncherRes::kCloseNormal, p.x, p.y)))
            << "close button at " << p.x << "," << p.y;
    for (const POINT p : {POINT{2, 2}, POINT{21, 9}})
        EXPECT_EQ(Hex(shot.Pixel(655 + p.x, 4 + p.y)),
                  Hex(test::BitmapResourcePixel(LauncherRes::kOptionsNormal, p.x, p.y)))
            << "options button at " << p.x << "," << p.y;

    // Half the patches bar is filled with its tile (from the bar's (2,2)); past the fill the track shows.
    for (const int x : {0, 5, 100, 200}) {
        EXPECT_EQ(Hex(shot.Pixel(217 + 2 + x, 437 + 2 + 3)),
                  Hex(test::BitmapResourcePixel(LauncherRes::kPatchFill, x % 8, 3)))
            << "patches fill at " << x;
    }
    EXPECT_EQ(Hex(shot.Pixel(217 + 300, 437 + 5)),
              Hex(test::BitmapResourcePixel(LauncherRes::kBackground, 217 + 300, 437 + 5)));
    // A third of the download bar.
    EXPECT_EQ(Hex(shot.Pixel(217 + 2 + 50, 453 + 2 + 4)),
              Hex(test::BitmapResourcePixel(LauncherRes::kDownloadFill, 50 % 8, 4)));

    // The texts in their areas, and none in the title band.
    const COLORREF text = RGB(212, 203, 200);
    EXPECT_GT(CountDrawnPixels(shot, {237, 423, 500, 437}), 10) << "status text";
    EXPECT_GT(CountDrawnPixels(shot, {217, 469, 500, 483}), 10) << "progress text";
    EXPECT_GT(CountDrawnPixels(shot, {569, 469, 700, 483}), 10) << "version text";
    EXPECT_GT(CountDrawnPixels(shot, {190, 500, 560, 516}), 10) << "copyright notice";
    EXPECT_EQ(CountPixels(shot, {0, 0, 742, 26}, text), 0) << "nothing is written in the title band";
}

TEST(LauncherWindowScreenshot, ReplacedTextsLeaveNoTraceOfTheOldOnes)
{
    test::ParkCursor();
    test::LauncherWindowProbe dialog;
    dialog.SetLaunchInfo(L"C:\\Game\\", 37, test::MakeLauncherConfig());
    ASSERT_TRUE(dialog.Create());
    const HWND window = dialog.GetSafeHwnd();
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // Descenders reach below the first 12 rows of a line.
    const std::wstring descenders = L"gjpqy gjpqy gjpqy gjpqy gjpqy";
    dialog.SetStatusText(descenders);
    dialog.SetProgressText(descenders);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    test::PumpThreadMessages(window, 10);
    // Only the texts change now, as they do while patching.
    dialog.SetStatusText(L"");
    dialog.SetProgressText(L"");
    UpdateWindow(window);
    test::PumpThreadMessages(window, 10);

    const test::ScreenCapture shot = test::ScreenCapture::Take(dialog.GetWindowRect());
    ASSERT_FALSE(shot.IsEmpty()) << "the screen could not be read";
    const struct
    {
        const char* what;
        RECT area; // below the patches bar's top for the status line, left of the version for progress
    } lines[] = {{"status", {237, 423, 640, 437}}, {"progress", {217, 469, 560, 490}}};
    for (const auto& line : lines) {
        int changed = 0;
        for (int y = line.area.top; y < line.area.bottom; ++y) {
            for (int x = line.area.left; x < line.area.right; ++x)
                changed += shot.Pixel(x, y) != test::BitmapResourcePixel(LauncherRes::kBackground, x, y) ? 1 : 0;
        }
        EXPECT_EQ(changed, 0) << line.what << " line: pixels left of the old text";
    }
    // The patches bar under the status line's last rows is whole: its empty track is the skin.
    for (const int x : {240, 400, 600})
        EXPECT_EQ(Hex(shot.Pixel(x, 437)), Hex(test::BitmapResourcePixel(LauncherRes::kBackground, x, 437))) << x;
}

namespace {

// Real boxes for one test: the seam's own handler instead of the test guard.
class ScopedRealBoxes
{
public:
    ScopedRealBoxes() : m_previous(SetSystemMessageBoxHandler(nullptr)) {}
    ~ScopedRealBoxes() { SetSystemMessageBoxHandler(m_previous); }
    ScopedRealBoxes(const ScopedRealBoxes&) = delete;
    ScopedRealBoxes& operator=(const ScopedRealBoxes&) = delete;

private:
    SystemMessageBoxHandler m_previous;
};

int Luminance(COLORREF colour)
{
    return (GetRValue(colour) * 299 + GetGValue(colour) * 587 + GetBValue(colour) * 114) / 1000;
}

void PressEnter()
{
    INPUT keys[2] = {};
    keys[0].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_RETURN;
    keys[1] = keys[0];
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

} // namespace

// A box of the worker (another thread) over the launcher window, as a player sees it: in front of the
// window, drawn (its text readable, not a black rectangle) and answering Enter.
TEST(LauncherWindowScreenshot, WorkerBoxOpensInFrontOfTheWindowReadableAndTakesEnter)
{
    test::ParkCursor();
    test::LauncherWindowProbe dialog;
    dialog.SetLaunchInfo(L"C:\\Game\\", 37, test::MakeLauncherConfig());
    ASSERT_TRUE(dialog.Create());
    const HWND window = dialog.GetSafeHwnd();
    SetForegroundWindow(window);
    test::PumpThreadMessages(window, 10);

    const ScopedRealBoxes realBoxes;
    std::atomic<int> answer{-1};
    std::thread worker([&] {
        answer = SystemMessageBoxW(window, L"Failed to Access Server Files(WQVN8.zip)\nUnknown Error (Error : 404 )",
                                   L"Error", MB_OK);
    });
    // This thread owns the launcher window: it goes on answering while the box opens.
    HWND box = nullptr;
    for (const DWORD deadline = GetTickCount() + 20000; box == nullptr && GetTickCount() < deadline;) {
        test::PumpThreadMessages(nullptr, 1);
        const HWND found = FindWindowW(L"#32770", L"Error");
        if (found != nullptr && GetWindow(found, GW_OWNER) == window)
            box = found;
    }
    if (box == nullptr) {
        ADD_FAILURE() << "no box owned by the launcher window appeared";
    } else {
        test::PumpThreadMessages(nullptr, 20); // let it paint
        RECT boxRect{};
        GetWindowRect(box, &boxRect);
        RECT windowRect = dialog.GetWindowRect();
        RECT overlap{};
        EXPECT_TRUE(IntersectRect(&overlap, &boxRect, &windowRect)) << "the box opens over the launcher window";

        const test::ScreenCapture shot = test::ScreenCapture::Take(boxRect);
        ASSERT_FALSE(shot.IsEmpty()) << "the screen could not be read";
        shot.SaveBmp("Z:\\tmp\\launcher-box.bmp"); // a copy to look at; the test does not depend on it
        int black = 0, light = 0, dark = 0;
        for (int y = 0; y < shot.Height(); ++y) {
            for (int x = 0; x < shot.Width(); ++x) {
                const COLORREF pixel = shot.Pixel(x, y);
                black += pixel == RGB(0, 0, 0) ? 1 : 0;
                const int luminance = Luminance(pixel);
                light += luminance >= 160 ? 1 : 0;
                dark += luminance < 100 ? 1 : 0;
            }
        }
        const int all = shot.Width() * shot.Height();
        EXPECT_LT(black, all / 10) << "not a black rectangle";
        EXPECT_GT(light, all / 2) << "the box's face is drawn";
        EXPECT_GT(dark, 50) << "its text is drawn on the face";

        EXPECT_EQ(GetForegroundWindow(), box) << "the box, not the launcher window, has the keyboard";
        PressEnter();
        for (const DWORD deadline = GetTickCount() + 10000; answer.load() == -1 && GetTickCount() < deadline;)
            test::PumpThreadMessages(nullptr, 1);
        EXPECT_EQ(answer.load(), IDOK) << "Enter reaches the box";
        if (answer.load() == -1)
            PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    // Whatever happened above, the box is closed before the test ends.
    while (answer.load() == -1) {
        test::PumpThreadMessages(nullptr, 1);
        if (const HWND open = FindWindowW(L"#32770", L"Error"))
            PostMessageW(open, WM_COMMAND, IDOK, 0);
    }
    worker.join();
}
