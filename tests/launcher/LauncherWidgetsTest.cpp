/*
 * Checks the launcher's small building blocks one by one: ini access, the assert box, the progress
 * bar, the bitmap button and the web view's host flags. Bars and buttons need a real window, so
 * BoundControl creates one on a test parent and binds the object to it. Bars are then painted into
 * a Picture, where pixels still in the sentinel colour show what DrawBar left alone. The button
 * tests share a fixture that sends mouse messages straight to the control and counts clicks
 * through a probe dialog.
 */
#include "LauncherWindowProbe.h"

#include "launcher/CBmpButton.h"
#include "launcher/CIniFile.h"
#include "launcher/CMyHtmlView.h"
#include "launcher/CProgressST.h"
#include "launcher/CsAssert.h"
#include "launcher/LauncherResources.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScreenCapture.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <mshtmhst.h>

#include <string>

namespace {

// The bar tests read a pixel of this colour as unpainted, so it must differ from the fill bitmaps'
// colours at the sampled points.
constexpr COLORREF kSentinel = RGB(1, 2, 3);

// A control of `className` on a hidden parent, bound to `object`.
struct BoundControl
{
    // The caller declares `object` before the BoundControl: locals go in reverse order, so the
    // bound object outlives its host.
    BoundControl(CFrameWindow& object, const wchar_t* className, DWORD style, int width, int height) : parent(800, 600)
    {
        control = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, width, height,
                                  parent.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
        bound = object.BindWindow(control);
    }
    test::TestWindow parent;
    HWND control = nullptr;
    bool bound = false;
};

// A memory picture filled with the sentinel colour, to paint bars into.
struct Picture
{
    Picture(int width, int height)
    {
        const HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen DC, not from `dc`: a new memory DC holds a monochrome 1x1 bitmap,
        // and a bitmap compatible with it would lose the colours.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc, bitmap);
        const HBRUSH brush = CreateSolidBrush(kSentinel);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Picture()
    {
        // The bitmap must leave the DC before it is deleted, because GDI does not delete a bitmap
        // that is still selected.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

} // namespace

// ------------------------------------------------------------------------------------------ CIniFile

TEST(CIniFile, MissingFileOrKeyReadsAsNULL)
{
    test::TempDir folder;
    CIniFile ini;
    ini.SetFileName((folder / L"LauncherLib" / L"vWQVN.ini").wstring());
    EXPECT_EQ(ini.GetString(L"VERSION", L"version"), L"NULL");

    folder.WriteFile("LauncherLib/vWQVN.ini", "[VERSION]\r\nother=3\r\n");
    EXPECT_EQ(ini.GetString(L"VERSION", L"version"), L"NULL");
    // Reading the neighbouring key proves that the file is found and parsed, so the NULL above
    // comes from the missing key alone.
    EXPECT_EQ(ini.GetString(L"VERSION", L"other"), L"3");
}

TEST(CIniFile, WriteCreatesFileAndSectionAndReadsBack)
{
    test::TempDir folder;
    CIniFile ini;
    ini.SetFileName((folder / L"settings.ini").wstring());
    ASSERT_TRUE(ini.WriteString(L"VERSION", L"version", L"8"));
    EXPECT_EQ(ini.GetString(L"VERSION", L"version"), L"8");
    EXPECT_NE(test::ReadFileBytes(folder / "settings.ini").find("[VERSION]"), std::string::npos);
}

TEST(CIniFile, LongValuesAreCutTo999Characters)
{
    test::TempDir folder;
    CIniFile ini;
    ini.SetFileName((folder / L"long.ini").wstring());
    ASSERT_TRUE(ini.WriteString(L"S", L"k", std::wstring(1500, L'x')));
    EXPECT_EQ(ini.GetString(L"S", L"k"), std::wstring(999, L'x'));
}

// ------------------------------------------------------------------------------------------ CsAssert

TEST(CsAssert, ShowsSourceLineAndConditionWithKoreanLabels)
{
    test::MessageBoxRecorder boxes;
    CsAssert("Patch.cpp", 42, "count > 0");
    ASSERT_EQ(boxes.Count(), 1u);
    const test::RecordedBox box = boxes.Boxes()[0];
    EXPECT_EQ(box.caption, L"CsAssert");
    EXPECT_EQ(box.style, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(box.text, L"\uC18C \uC2A4   : Patch.cpp\n\n\uB77C \uC778   : 42\n\n\uC870 \uAC74   : count > 0     \n\n");
}

TEST(CsAssert, CutsAnOverlongTextInsteadOfOverrunning)
{
    test::MessageBoxRecorder boxes;
    const std::string condition(3000, 'c');
    CsAssert("a.cpp", 1, condition.c_str());
    ASSERT_EQ(boxes.Count(), 1u);
    const std::wstring text = boxes.Boxes()[0].text;
    EXPECT_LT(text.size(), 1024u);
    // The 3000-character condition alone exceeds the limit, so the cut falls inside it and the
    // spaces and line breaks that normally follow are dropped.
    EXPECT_EQ(text.back(), L'c');
}

// ------------------------------------------------------------------------------------------ CProgressST

TEST(CProgressST, EmptyRangeCountsAsOneAndPaintsNothing)
{
    CProgressST bar;
    BoundControl host(bar, PROGRESS_CLASSW, 0, 446, 12);
    ASSERT_TRUE(host.bound);
    ASSERT_TRUE(bar.SetBitmap(LauncherRes::kPatchFill, false));
    bar.SetRange(0, 0);
    bar.SetPos(0);
    // A span of 0 would be a zero divisor when the position is turned into a width, hence the 1.
    EXPECT_EQ(bar.GetRangeSpan(), 1);
    const RECT fill = bar.GetFillRect();
    EXPECT_TRUE(IsRectEmpty(&fill));

    Picture picture(446, 12);
    bar.DrawBar(picture.dc);
    for (int x = 0; x < 446; x += 5)
        EXPECT_EQ(GetPixel(picture.dc, x, 5), kSentinel) << "x " << x;
    SendMessageW(host.control, WM_PAINT, 0, 0); // the control's own painting takes the same path
}

TEST(CProgressST, PositionIsClampedIntoTheBoundsAndBeyondTheTopShowsFull)
{
    CProgressST bar;
    BoundControl host(bar, PROGRESS_CLASSW, 0, 446, 12);
    ASSERT_TRUE(bar.SetBitmap(LauncherRes::kDownloadFill, false));
    bar.SetRange(0, 3);
    bar.SetPos(10);
    EXPECT_EQ(bar.GetPos(), 3);
    EXPECT_EQ(SendMessageW(host.control, PBM_GETPOS, 0, 0), 3) << "the control gets the clamped position";
    bar.SetPos(-4);
    EXPECT_EQ(bar.GetPos(), 0);

    bar.SetPos(3);
    const RECT full = bar.GetFillRect();
    EXPECT_EQ(full.left, 1);
    EXPECT_EQ(full.top, 1);
    EXPECT_EQ(full.right, 446 - 2) << "at most the client's right edge - 1, then shrunk by 1";
    EXPECT_EQ(full.bottom, 11);

    Picture picture(446, 12);
    bar.DrawBar(picture.dc);
    // The painted columns lie one to the right of GetFillRect: it gives 1 up to but excluding 444,
    // while the picture is filled from x 2 through 444.
    EXPECT_EQ(GetPixel(picture.dc, 1, 5), kSentinel) << "the fill starts at x 2";
    EXPECT_NE(GetPixel(picture.dc, 2, 5), kSentinel);
    EXPECT_NE(GetPixel(picture.dc, 444, 5), kSentinel);
    EXPECT_EQ(GetPixel(picture.dc, 445, 5), kSentinel);

    bar.SetPos(2);
    bar.SetRange(0, 1);
    EXPECT_EQ(bar.GetPos(), 1) << "a new range clamps the position too";
}

TEST(CProgressST, FillEndsAtThePositionsShareOfTheWidth)
{
    CProgressST bar;
    BoundControl host(bar, PROGRESS_CLASSW, 0, 446, 12);
    bar.SetRange(0, 100);
    struct Case
    {
        int position;
        LONG right; // before the 1-pixel shrink: 446 / 100 x percent, truncated
    } cases[] = {{50, 223}, {1, 4}, {99, 441}, {0, 0}};
    // Position 99 gives 4.46 x 99 = 441.54, cut to 441, so the right edge is 440. Dividing in
    // integers first would give 4 x 50 = 200 instead of 223 for position 50. Position 0 yields -1:
    // the shrink is not held at 0.
    for (const Case& c : cases) {
        bar.SetPos(c.position);
        EXPECT_EQ(bar.GetFillRect().right, c.right - 1) << "position " << c.position;
    }
}

TEST(CProgressST, TilesTheFillBitmapFromTheBarsCorner)
{
    CProgressST bar;
    BoundControl host(bar, PROGRESS_CLASSW, 0, 446, 12);
    ASSERT_TRUE(bar.SetBitmap(LauncherRes::kItemFill, false));
    const SIZE tile = bar.GetBitmapSize();
    ASSERT_EQ(tile.cx, 8);
    ASSERT_EQ(tile.cy, 10);
    bar.SetRange(0, 1);
    bar.SetPos(1);

    Picture picture(446, 12);
    bar.DrawBar(picture.dc);
    // Offsets from the bar's corner at (2,2): 7 and 8 lie either side of the first seam, and 437
    // lands on picture column 439, tile column 437 % 8 = 5. Row 9 is the picture's last row, 11.
    for (int x : {0, 3, 7, 8, 15, 100, 437}) {
        for (int y : {0, 4, 9}) {
            EXPECT_EQ(GetPixel(picture.dc, 2 + x, 2 + y),
                      test::BitmapResourcePixel(LauncherRes::kItemFill, x % 8, y % 10))
                << "x " << x << " y " << y;
        }
    }
}

TEST(CProgressST, PaletteComesFromTheColourTableUpTo256Colours)
{
    CProgressST bar;
    BoundControl host(bar, PROGRESS_CLASSW, 0, 446, 12);

    ASSERT_TRUE(bar.SetBitmap(LauncherRes::kPatchFill, true)); // 8 bits per pixel
    // Loaded again as a DIB section, because only then does GetObject fill in a DIBSECTION with
    // the bit count and the number of colours used.
    const auto section = static_cast<HBITMAP>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(LauncherRes::kPatchFill), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    DIBSECTION info{};
    GetObjectW(section, sizeof(info), &info);
    DeleteObject(section);
    ASSERT_EQ(info.dsBmih.biBitCount, 8);
    ASSERT_NE(bar.GetPalette(), nullptr);
    EXPECT_EQ(GetPaletteEntries(bar.GetPalette(), 0, 0, nullptr), info.dsBmih.biClrUsed)
        << "exactly the colours the bitmap states";

    ASSERT_TRUE(bar.SetBitmap(LauncherRes::kDownloadFill, false)); // 24 bits per pixel: halftone
    ASSERT_NE(bar.GetPalette(), nullptr);
    EXPECT_GT(GetPaletteEntries(bar.GetPalette(), 0, 0, nullptr), 16u);

    // The bar still held the bitmap loaded above; a failing SetBitmap drops it too rather than
    // keeping the old fill.
    EXPECT_FALSE(bar.SetBitmap(9999, false));
    EXPECT_FALSE(bar.HasBitmap()) << "a failed load leaves no fill: the control paints itself";
}

// ------------------------------------------------------------------------------------------ CBmpButton

class BmpButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.bound);
        ASSERT_TRUE(
            button.SetBitmaps(LauncherRes::kCloseNormal, LauncherRes::kCloseHover, LauncherRes::kClosePressed, -1));
        button.SetOwner(&owner);
        // The index, not the pictures, decides what a click means: the button wears the close
        // pictures but its clicks arrive in owner.gameStarts.
        button.SetIndex(CVelquistDlg::BUTTON_START); // reported to the owner as a start click
        button.UpdateImage();
    }
    // SendMessage returns after the message is handled, so results can be checked at once. The key
    // flags are 0, so a pressed state must come from the button's own memory; (5,5) lies inside
    // the 17x17 control.
    LRESULT Send(UINT message) { return SendMessageW(host.control, message, 0, MAKELPARAM(5, 5)); }

    test::LauncherWindowProbe owner; // never shown: only receives the clicks
    CBmpButton button;
    // Declared last: it is built from `button` and goes away before it. SS_BITMAP lets the control
    // hold a bitmap that STM_GETIMAGE can return.
    BoundControl host{button, L"Static", SS_BITMAP | SS_NOTIFY, 17, 17};
};

TEST_F(BmpButtonTest, ReleaseWhilePressedIsAClickForTheOwner)
{
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_NORMAL);
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_PRESSED);
    Send(WM_MOUSEMOVE);
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_PRESSED) << "moving keeps the pressed picture";
    Send(WM_LBUTTONUP);
    EXPECT_EQ(owner.gameStarts, 1);
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_NORMAL);
}

TEST_F(BmpButtonTest, ReleaseWithoutPressIsNoClick)
{
    Send(WM_MOUSEMOVE);
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_HOVER);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(owner.gameStarts, 0);
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_HOVER);
}

TEST_F(BmpButtonTest, PressedThenReleasedElsewhereIsNoClick)
{
    Send(WM_LBUTTONDOWN);
    // The release happens over another window: the button never sees it. The owner's next mouse move
    // refreshes the picture.
    SendMessageW(host.parent.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(300, 300));
    // Stands in for the owner's mouse move: the refresh also forgets the press, so the stray
    // release below is not taken as a click.
    button.UpdateImage();
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_NORMAL);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(owner.gameStarts, 0);
}

TEST_F(BmpButtonTest, DisabledButtonIgnoresTheMouse)
{
    // EnableButton changes only the state; UpdateImage has to follow before the picture shows it.
    button.EnableButton(false);
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_NORMAL) << "the picture changes at the next refresh";
    button.UpdateImage();
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_DISABLED);
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_DISABLED);
    EXPECT_EQ(owner.gameStarts, 0);
}

TEST_F(BmpButtonTest, ButtonWithoutOwnerOrIndexDoesNotReport)
{
    // The owner is still set, so the index of -1 alone holds back the report.
    button.SetIndex(-1);
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(owner.gameStarts, 0);
    EXPECT_EQ(button.GetShownImage(), CBmpButton::IMAGE_PRESSED) << "no click, so no return to normal";
}

TEST_F(BmpButtonTest, ShowsEachPictureOnTheControl)
{
    const auto shown = [&] {
        return reinterpret_cast<HBITMAP>(SendMessageW(host.control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    };
    const HBITMAP normal = shown();
    ASSERT_NE(normal, nullptr);
    Send(WM_MOUSEMOVE);
    const HBITMAP hover = shown();
    Send(WM_LBUTTONDOWN);
    const HBITMAP pressed = shown();
    EXPECT_NE(hover, normal);
    EXPECT_NE(pressed, hover);
    button.EnableButton(false);
    button.UpdateImage();
    EXPECT_NE(shown(), nullptr) << "a negative disabled id shows the normal bitmap";
}

TEST(CBmpButton, MissingBitmapResourceFailsToLoad)
{
    CBmpButton button;
    // One missing id out of four fails the whole call; the same button, never bound to a window,
    // can load a full set afterwards.
    EXPECT_FALSE(
        button.SetBitmaps(LauncherRes::kStartNormal, 9999, LauncherRes::kStartPressed, LauncherRes::kStartDisabled));
    EXPECT_TRUE(button.SetBitmaps(LauncherRes::kStartNormal, LauncherRes::kStartHover, LauncherRes::kStartPressed,
                                  LauncherRes::kStartDisabled));
}

// ------------------------------------------------------------------------------------------ CMyHtmlView

TEST(CMyHtmlView, AsksTheBrowserForNoScrollBars)
{
    CMyHtmlView view;
    // Equality, not a bit test: a further host flag would fail here.
    EXPECT_EQ(view.GetHostFlags(), static_cast<DWORD>(0x8));
    EXPECT_EQ(view.GetHostFlags(), static_cast<DWORD>(DOCHOSTUIFLAG_SCROLL_NO));
}
