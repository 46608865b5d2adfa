/*
 * Keeps one top-level window and the numbers that describe it: the mode, the styles, the stored
 * client size and the work area. Sizes are handled as client pixels and widened by the frame of
 * the current style just before Windows is called, so the style has to be set before a size is
 * worked out. Creation takes the size as given. A later change takes two calls: SetWindowSize
 * decides and stores the size without touching the window, then ApplyWindowMode puts it on the
 * screen.
 */
#include "client/app/startup/CWin32App.h"

#include "client/app/startup/DirectXInstall.h"
#include "client/app/startup/StartUpFailure.h"
#include "client/app/startup/WndProc.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"

#include "base/CsMessage.h"

#include <string>

App::CWin32App* g_pWin32App = nullptr;

namespace {

constexpr wchar_t kDirectXTooOld[] = L"DirectX9.0 버전이 낮습니다. 최신 DirectX를 설치 하시겠습니까?";

DWORD StyleOf(bool bFullScreen)
{
    return bFullScreen ? App::CWin32App::kFullScreenStyle : App::CWin32App::kWindowedStyle;
}

// Half the room left beside a length, at least the work area's own edge.
int CentredOn(LONG nFrom, LONG nTo, int nLength)
{
    // On a work area from 0 to 1920, a length of 1280 gives 320; a length of 2000 gives -40, which
    // the next line turns into 0.
    const int nPosition = static_cast<int>(nTo - nLength - nFrom) / 2;
    return nPosition > nFrom ? nPosition : static_cast<int>(nFrom);
}

// The DirectX redistributable's installer, in the program's folder.
std::wstring DirectXInstallerPath()
{
    wchar_t szPath[MAX_PATH] = {};
    const DWORD dwLength = GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    // GetModuleFileNameW returns the buffer size when the path was cut short, so such a path is
    // dropped instead of used.
    std::wstring strFolder(szPath, dwLength < MAX_PATH ? dwLength : 0);
    const size_t uSlash = strFolder.find_last_of(L'\\');
    // The last backslash goes too, because the text appended below brings its own.
    strFolder.erase(uSlash == std::wstring::npos ? 0 : uSlash);
    return strFolder + L"\\DirectX\\Jun2010\\DXSETUP.exe";
}

} // namespace

namespace App {

// The order matters: the style set here and the work area read in the body are both inputs of
// UpdateMaxClientSize.
CWin32App::CWin32App()
    : m_hInstance(nullptr), m_hWnd(nullptr), m_nClientWidth(0), m_nClientHeight(0), m_bFullScreen(0),
      m_dwStyle(kInitialStyle), m_dwExStyle(0), m_nMaxClientWidth(0), m_nMaxClientHeight(0), m_rcWorkArea{}
{
    ClipCursor(nullptr);
    g_pWin32App = this;
    ReadWorkArea();
    UpdateMaxClientSize();
}

// Each global is cleared only while it still refers to this object or its window, so a value set
// by another owner survives.
CWin32App::~CWin32App()
{
    if (g_pWin32App == this)
        g_pWin32App = nullptr;
    if (g_hAppWindow == m_hWnd)
        g_hAppWindow = nullptr;
}

void CWin32App::ReadWorkArea()
{
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &m_rcWorkArea, 0);
}

void CWin32App::UpdateMaxClientSize()
{
    // Adjusting an empty rectangle leaves just the frame: left and top turn negative, right and
    // bottom positive, and the differences are the total border thickness. A frame of (-8, -31, 8,
    // 8) takes 16 by 39, so a 1920 x 1040 work area leaves a client of 1904 x 1001.
    RECT rcFrame{0, 0, 0, 0};
    AdjustWindowRectEx(&rcFrame, m_dwStyle, FALSE, m_dwExStyle);
    m_nMaxClientWidth = (m_rcWorkArea.right - m_rcWorkArea.left) - (rcFrame.right - rcFrame.left);
    m_nMaxClientHeight = (m_rcWorkArea.bottom - m_rcWorkArea.top) - (rcFrame.bottom - rcFrame.top);
}

bool CWin32App::CreateMainWindow(const wchar_t* szClassName, const wchar_t* szTitle, int x, int y, int nClientWidth,
                                 int nClientHeight, bool bFullScreen)
{
    m_hInstance = GetModuleHandleW(nullptr);
    m_nClientWidth = static_cast<uint32_t>(nClientWidth);
    m_nClientHeight = static_cast<uint32_t>(nClientHeight);
    m_bFullScreen = bFullScreen ? 1 : 0;

    const auto hIcon = static_cast<HICON>(LoadImageW(m_hInstance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, 0, 0,
                                                     LR_DEFAULTSIZE | LR_LOADTRANSPARENT));
    WNDCLASSW kClass{};
    kClass.style = CS_VREDRAW | CS_HREDRAW | CS_NOCLOSE;
    kClass.lpfnWndProc = &WndProc;
    kClass.hInstance = m_hInstance;
    kClass.hIcon = hIcon;
    kClass.hCursor = LoadCursorW(m_hInstance, MAKEINTRESOURCEW(kCursorResource));
    kClass.hbrBackground = CreateSolidBrush(kBackgroundColour);
    kClass.lpszClassName = szClassName;
    // Registration fails if this module has already registered the class name, so a second call
    // with the same name ends here.
    if (RegisterClassW(&kClass) == 0)
        return StartUpFailed(L"the window class %s could not be registered (error %lu)", szClassName, GetLastError());

    m_dwStyle = StyleOf(bFullScreen);
    RECT rcWindow{0, 0, nClientWidth, nClientHeight};
    AdjustWindowRectEx(&rcWindow, m_dwStyle, FALSE, m_dwExStyle);

    // Centred by the client size; a client larger than the work area starts at its edge (signed
    // arithmetic, so the edge check also catches that case).
    if (!bFullScreen) {
        // Only a windowed window has its position replaced; in full-screen mode the caller's x and
        // y are used.
        ReadWorkArea();
        x = CentredOn(m_rcWorkArea.left, m_rcWorkArea.right, nClientWidth);
        y = CentredOn(m_rcWorkArea.top, m_rcWorkArea.bottom, nClientHeight);
    }
    // Windows sends the first messages during this call, before it returns; while they are
    // handled, m_hWnd and g_hAppWindow do not yet hold the new handle.
    m_hWnd = CreateWindowExW(m_dwExStyle, szClassName, szTitle, m_dwStyle, x, y, rcWindow.right - rcWindow.left,
                             rcWindow.bottom - rcWindow.top, nullptr, nullptr, m_hInstance, nullptr);
    if (m_hWnd == nullptr)
        return StartUpFailed(L"the window could not be created (error %lu)", GetLastError());
    g_hAppWindow = m_hWnd;
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
    ShowWindow(m_hWnd, SW_SHOWDEFAULT);
    UpdateWindow(m_hWnd);

    // The window is already visible at this point, and a false answer from here on leaves it open
    // with its handles set.
    if (CheckDirectXInstall(9, 904) == DIRECTX_READY)
        return true;
    if (CsMessageW(MB_OKCANCEL, L"%s", TranslateKorToEng(kDirectXTooOld)) == IDOK)
        RunElevated(DirectXInstallerPath().c_str());
    return StartUpFailed(L"DirectX 9.0c or one of its libraries is missing");
}

void CWin32App::SetWindowSize(int nWidth, int nHeight, bool bFullScreen)
{
    m_dwStyle = StyleOf(bFullScreen);
    // The cast keeps the low 16 bits: 70000 would be stored as 4464.
    m_nClientWidth = static_cast<uint16_t>(nWidth);
    m_nClientHeight = static_cast<uint16_t>(nHeight);
    const uint32_t bNewMode = bFullScreen ? 1 : 0;
    // The largest client size depends on the frame, so it is recomputed on a mode change and on
    // every windowed call. It uses the work area last read, which is not refreshed here.
    if (bNewMode != m_bFullScreen) {
        m_bFullScreen = bNewMode;
        UpdateMaxClientSize();
    } else if (!bFullScreen) {
        UpdateMaxClientSize();
    }
    if (bFullScreen)
        return;

    const auto MakeEven = [](uint32_t nValue) { return (nValue & 1u) != 0 ? nValue + 1 : nValue; };
    // Signed 64-bit copies keep the comparisons with the signed limits signed; comparing the
    // unsigned members directly would turn a negative limit into a huge one.
    const int64_t nRequestedWidth = m_nClientWidth;
    const int64_t nRequestedHeight = m_nClientHeight;
    // With a limit of 1904 x 1001, a request for 1920 x 1080 gets the height 1001 and the width
    // 1779, made even as 1780.
    if (nRequestedHeight > m_nMaxClientHeight) {
        const float fRatio = static_cast<float>(nRequestedWidth) / static_cast<float>(nRequestedHeight);
        m_nClientWidth = MakeEven(static_cast<uint32_t>(fRatio * static_cast<float>(m_nMaxClientHeight)));
        // Reached only when the height already fits. With the same limit, 2560 x 1000 becomes 1904
        // wide and 743 high, made even as 744.
        m_nClientHeight = static_cast<uint32_t>(m_nMaxClientHeight);
    } else if (nRequestedWidth > m_nMaxClientWidth) {
        const float fRatio = static_cast<float>(nRequestedHeight) / static_cast<float>(nRequestedWidth);
        m_nClientWidth = static_cast<uint32_t>(m_nMaxClientWidth);
        m_nClientHeight = MakeEven(static_cast<uint32_t>(fRatio * static_cast<float>(m_nMaxClientWidth)));
    }
}

// The width and height passed in serve only to centre the window; its real size comes from the
// stored client size, so SetWindowSize has to run first.
void CWin32App::ApplyWindowMode(int nWidth, int nHeight, bool bFullScreen, bool bReposition)
{
    m_dwStyle = StyleOf(bFullScreen);
    // With SWP_NOMOVE Windows ignores x and y, so the zeros below matter only when repositioning,
    // where they put a full-screen window at the screen's origin.
    UINT uFlags = SWP_SHOWWINDOW | SWP_NOMOVE;
    int x = 0;
    int y = 0;
    if (bReposition) {
        if (!bFullScreen) {
            x = CentredOn(m_rcWorkArea.left, m_rcWorkArea.right, nWidth);
            y = CentredOn(m_rcWorkArea.top, m_rcWorkArea.bottom, nHeight);
        }
        uFlags = SWP_SHOWWINDOW;
    }
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(m_dwStyle));
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(m_dwExStyle));
    RECT rcWindow{0, 0, static_cast<LONG>(m_nClientWidth), static_cast<LONG>(m_nClientHeight)};
    AdjustWindowRectEx(&rcWindow, m_dwStyle, FALSE, m_dwExStyle);
    SetWindowPos(m_hWnd, HWND_NOTOPMOST, x, y, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top, uFlags);
    RedrawWindow(GetDesktopWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

} // namespace App
