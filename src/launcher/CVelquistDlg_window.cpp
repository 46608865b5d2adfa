// Set-up of the launcher window and its controls: title, icons, system menu, place and size, and the
// buttons, bars and web view with their pictures and places.
#include "launcher/CVelquistDlg.h"

#include "launcher/LauncherResources.h"
#include "platform/mfc/CFrameApp.h"

#include <iterator>

namespace {

// InitControls feeds each row to one button. Although place is a RECT, its right and bottom hold
// width and height and go to MoveWindow unchanged, so they must not be treated as edges: {58, 420,
// 97, 60} covers x 58 to 155 and y 420 to 480.
struct sBUTTON_LAYOUT
{
    int index;
    int normal, hover, pressed, disabled; // bitmap ids; -1 shows the normal bitmap when disabled
    RECT place;                           // x, y, width, height
};

constexpr sBUTTON_LAYOUT kStartLayout{CVelquistDlg::BUTTON_START, LauncherRes::kStartNormal,   LauncherRes::kStartHover,
                                      LauncherRes::kStartPressed, LauncherRes::kStartDisabled, {58, 420, 97, 60}};
constexpr sBUTTON_LAYOUT kCloseLayout{CVelquistDlg::BUTTON_CLOSE,
                                      LauncherRes::kCloseNormal,
                                      LauncherRes::kCloseHover,
                                      LauncherRes::kClosePressed,
                                      -1,
                                      {715, 7, 17, 17}};
// The options button ends at x 655 + 60 = 715, exactly where the close button starts, so widening
// it makes the two overlap.
constexpr sBUTTON_LAYOUT kOptionsLayout{CVelquistDlg::BUTTON_OPTIONS,  LauncherRes::kOptionsNormal,
                                        LauncherRes::kOptionsHover,    LauncherRes::kOptionsPressed,
                                        LauncherRes::kOptionsDisabled, {655, 4, 60, 20}};

// Real edges here, unlike the button places: the view is 742 wide and 416 - 26 = 390 high, which
// InitControls works out by subtracting.
constexpr RECT kWebViewRect{0, 26, 742, 416};
// The browser sits 2 pixels up and left in the view and is 2 pixels larger, so its border is hidden.
constexpr int kBrowserInset = 2;

constexpr int kBarX = 217, kBarWidth = 446, kBarHeight = 12;
constexpr int kPatchBarY = 437, kDownloadBarY = 453;

// Font height in pixels for a size in tenths of a point, on the screen.
int FontHeight(int tenthsOfPoint)
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A tenth of a point is 1/720 inch, hence the divisor. The minus sign makes CreateFontW take
    // the value as character height rather than cell height.
    return -MulDiv(tenthsOfPoint, dpi, 720);
}

// The caller owns the returned font and has to release it with DeleteObject. Where Tahoma is not
// installed, GDI substitutes another font instead of failing.
HFONT CreateTahoma(int tenthsOfPoint)
{
    return CreateFontW(FontHeight(tenthsOfPoint), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       L"Tahoma");
}

} // namespace

void CVelquistDlg::InitWindow()
{
    const HWND window = GetSafeHwnd();
    const HINSTANCE module = CFrameApp::GetResourceModule();
    SetWindowTextW(window, kWindowTitle);

    // Loaded without LR_SHARED and kept in members, because WM_SETICON does not copy an icon: both
    // must stay alive as long as the window uses them.
    m_hIcon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(LauncherRes::kLauncherIcon), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    m_hSmallIcon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(LauncherRes::kLauncherIcon), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));

    // The about item is shown only; choosing it does nothing.
    wchar_t aboutText[128] = {};
    if (LoadStringW(module, LauncherRes::kAboutMenuText, aboutText, static_cast<int>(std::size(aboutText))) > 0) {
        // FALSE returns this window's own copy of the system menu, so the added items appear in no
        // other window.
        if (HMENU systemMenu = GetSystemMenu(window, FALSE)) {
            AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(systemMenu, MF_STRING, LauncherRes::kAboutCommand, aboutText);
        }
    }

    // Centres on the primary monitor's full area, taskbar included; a screen smaller than the
    // window gives a negative coordinate.
    m_nWindowX = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    m_nWindowY = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    MoveWindow(m_nWindowX, m_nWindowY, kWidth, kHeight, true);
    ShowWindow(window, SW_SHOW);
}

void CVelquistDlg::InitControls()
{
    const HINSTANCE module = CFrameApp::GetResourceModule();
    m_hBackground = LoadBitmapW(module, MAKEINTRESOURCEW(LauncherRes::kBackground));
    CreateFonts();

    const struct
    {
        CBmpButton& button;
        const sBUTTON_LAYOUT& layout;
    } buttons[] = {{m_btnStart, kStartLayout}, {m_btnClose, kCloseLayout}, {m_btnOptions, kOptionsLayout}};
    for (const auto& entry : buttons) {
        const sBUTTON_LAYOUT& layout = entry.layout;
        entry.button.SetOwner(this);
        entry.button.SetIndex(layout.index);
        entry.button.SetBitmaps(layout.normal, layout.hover, layout.pressed, layout.disabled);
        entry.button.MoveWindow(layout.place.left, layout.place.top, layout.place.right, layout.place.bottom);
    }
    // Enabling it this early would let a press reach StartGame, which then reports a patch error
    // and closes the launcher.
    m_btnStart.EnableButton(false); // until the update is complete

    if (const HWND placeholder = GetDlgItem(GetSafeHwnd(), LauncherRes::kWebView))
        SetWindowPos(placeholder, nullptr, kWebViewRect.left, kWebViewRect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // When the view cannot be created, only the page is left out; the bars and button images are
    // still set up.
    if (m_webView.Create(GetSafeHwnd(), LauncherRes::kWebView, kWebViewRect)) {
        const int viewWidth = kWebViewRect.right - kWebViewRect.left;
        const int viewHeight = kWebViewRect.bottom - kWebViewRect.top;
        m_webView.SetBrowserRect({-kBrowserInset, -kBrowserInset, viewWidth, viewHeight});
        m_webView.Navigate(m_config.GetMainPageUrl(kPageSet));
    }

    const struct
    {
        CProgressST& bar;
        int fill;
        int y;
    } bars[] = {{m_barPatches, LauncherRes::kPatchFill, kPatchBarY},
                {m_barDownload, LauncherRes::kDownloadFill, kDownloadBarY},
                {m_barItems, LauncherRes::kItemFill, kDownloadBarY}}; // only one of the two changes at a time
    for (const auto& entry : bars) {
        entry.bar.SetBitmap(static_cast<unsigned int>(entry.fill), false);
        entry.bar.SetRange(0, 1);
        entry.bar.SetPos(0);
        entry.bar.MoveWindow(kBarX, entry.y, kBarWidth, kBarHeight);
    }

    // Kept after the loop and EnableButton, so that bitmaps and the start button's disabled state
    // are already in place.
    m_btnStart.UpdateImage();
    m_btnClose.UpdateImage();
    m_btnOptions.UpdateImage();
    ClearErrors();
}

void CVelquistDlg::CreateFonts()
{
    // MulDiv rounds to the nearest pixel: at 96 dpi, 90, 80 and 95 give character heights of 12,
    // 11 and 13.
    m_hTextFont = CreateTahoma(90);
    m_hVersionFont = CreateTahoma(80);
    m_hCopyrightFont = CreateTahoma(95);
}
