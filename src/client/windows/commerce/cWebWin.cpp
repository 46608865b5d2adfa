/*
 * Shows a character's ranking page in a web control laid over a framed game window.
 * OpenRankingPage closes a window of this type that is still shown, opens a fresh one through the
 * interface and calls Init, which builds the button and frame, converts the name, gets the address
 * from MakeRankingUrl and starts the control. The frame and the control's handle are owned here
 * and released by DeleteParts, while the close button belongs to the script that Create sets up.
 */
#include "client/windows/commerce/cWebWin.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ServiceEditions.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cPopUp.h"
#include "client/windows/commerce/WebCtrl.h"
#include "net/NetText.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr unsigned int kNameCodePage = 949;
constexpr int kCloseSize = 16;
constexpr int kCloseRight = 25; // from the frame's right edge
constexpr int kCloseTop = 7;
constexpr int kFrameCorner = 32;
constexpr const char* kFrameSet = "Control_G\\Popup\\WebDlg";
// The web control inside the frame.
constexpr int kPageLeft = 8;
constexpr int kPageTop = 27;
// 8 on the left and 8 on the right of the page.
constexpr int kPageWidthLess = 16;
// 27 above the page, where the close button sits, and 8 below it.
constexpr int kPageHeightLess = 35;

HWND GameWindow()
{
    return static_cast<HWND>(g_hAppWindow);
}

// The name in code page 949 (at most 32 characters and 32 bytes); false when it does not fit.
bool ToRankingName(const wchar_t* szName, char (&szOut)[cWebWin::kNameLimit + 1])
{
    szOut[0] = '\0';
    if (szName == nullptr)
        return false;
    // This counts wide characters only. 20 Hangul syllables pass here but need 40 bytes in code
    // page 949, so the conversion below fails on the 33-byte buffer.
    if (std::wcslen(szName) > static_cast<size_t>(cWebWin::kNameLimit))
        return false;
    return WideCharToMultiByte(kNameCodePage, 0, szName, -1, szOut, static_cast<int>(sizeof(szOut)), nullptr,
                               nullptr) > 0;
}

} // namespace

bool MakeRankingUrl(char* szOut, size_t uOutSize, const char* szName)
{
    if (szOut == nullptr || uOutSize == 0)
        return false;
    szOut[0] = '\0';
    const int32_t nServerID = g_pServiceConfig != nullptr ? g_pServiceConfig->GetCurrentServerID() : 0;
    const sRANKING_SERVER_ROW* pServer = nullptr;
    // The loop runs to the end, so the last row with the server's id wins if two share it.
    for (const sRANKING_SERVER_ROW& kRow : kRankingServers) {
        if (kRow.nServerID == nServerID)
            pServer = &kRow;
    }
    if (pServer == nullptr)
        return false;
    char szEncoded[cWebWin::kAddressSize];
    // 16 Hangul syllables are 48 UTF-8 bytes and 144 characters once percent-encoded, so the
    // buffer must be far larger than the name.
    if (!UrlEncode(szName != nullptr ? szName : "", szEncoded, sizeof(szEncoded)))
        return false;
    std::string strAddress = "http://";
    strAddress += kRankingWebHost;
    strAddress += kRankingPagePath;
    strAddress += "?v=";
    strAddress += pServer->szKey;
    strAddress += "&o=";
    strAddress += szEncoded;
    // An address that does not fit is refused whole, never cut.
    if (strAddress.size() + 1 > uOutSize)
        return false;
    std::memcpy(szOut, strAddress.c_str(), strAddress.size() + 1);
    return true;
}

cWebWin::~cWebWin()
{
    DeleteParts();
}

// Clearing the handle makes a repeated call harmless: Destroy and the destructor both come through
// here, as does each Init.
void cWebWin::DeleteParts()
{
    m_pFrame.reset();
    if (m_hBrowser != nullptr) {
        DestroyWindow(static_cast<HWND>(m_hBrowser));
        m_hBrowser = nullptr;
    }
}

void cWebWin::Init(int x, int y, int nWidth, int nHeight, const wchar_t* szName)
{
    // A second call replaces what the first one built.
    DeleteParts();
    if (m_pClose != nullptr) {
        DeleteControl(m_pClose);
        m_pClose = nullptr;
    }
    m_pClose = AddButton(x + nWidth - kCloseRight, y + kCloseTop, kCloseSize, kCloseSize, 0, kCloseSize,
                         "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pFrame = std::make_unique<cPopUp>();
    m_pFrame->Init(GetRoot(), x, y, nWidth, nHeight, kFrameCorner, kFrameCorner, kFrameSet, "tga", false);

    char szNarrowName[kNameLimit + 1];
    char szAddress[kAddressSize];
    // The frame and button are built before this test, so a refused name still leaves a window
    // that the player can close.
    if (!ToRankingName(szName, szNarrowName) || !MakeRankingUrl(szAddress, sizeof(szAddress), szNarrowName)) {
        PrintMessageByCode(kNoPageMessage);
        return;
    }
    std::wstring strAddress;
    ToWideString(szAddress, strAddress, kNameCodePage);
    // For the ranking frame at (50, 200) of 416 x 550 the control lands at (58, 227) with 400 x
    // 515.
    const HWND hBrowser =
        CreateWebCtrlWindow(strAddress.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER, x + kPageLeft, y + kPageTop,
                            nWidth - kPageWidthLess, nHeight - kPageHeightLess, GameWindow(), nullptr);
    // The frame stays open without a page, and no message is shown.
    if (hBrowser == nullptr)
        return;
    m_hBrowser = hBrowser;
    ShowWindow(hBrowser, SW_SHOW);
    SetFocus(hBrowser);
}

// True means that the window opened, even if Init found no address and showed its message instead
// of a page.
bool cWebWin::OpenRankingPage(const wchar_t* szName)
{
    if (g_pGameIF == nullptr)
        return false;
    if (cBaseWindow* pOpen = cGameInterface::GetShownWindowSafe<cBaseWindow>(kWindowType, 0))
        pOpen->Close(false);
    auto* pWindow = dynamic_cast<cWebWin*>(g_pGameIF->OpenWindow(kWindowType, 0, 0, true));
    if (pWindow == nullptr)
        return false;
    pWindow->Init(kRankingX, kRankingY, kRankingWidth, kRankingHeight, szName);
    return true;
}

void cWebWin::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false, ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL, false);
}

void cWebWin::Destroy()
{
    // The control goes first, then the keyboard focus returns to the game window.
    DeleteParts();
    if (GameWindow() != nullptr)
        SetFocus(GameWindow());
    DeleteScript();
    // The button went with the script, so the pointer must not outlive it.
    m_pClose = nullptr;
}

void cWebWin::Update(float*)
{
    UpdateMoveWindow();
}

int cWebWin::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || m_pClose == nullptr)
        return nResult;
    if (m_pClose->Update_ForMouse() == 4)
        Close(true);
    // The result was taken before Close, so no member is read after the window has been closed.
    return nResult;
}

void cWebWin::Render()
{
    // The frame is drawn before the script so that the close button appears on top of it.
    if (m_pFrame != nullptr)
        m_pFrame->Render();
    RenderScript();
}

void cWebWin::ResetDevice()
{
    if (m_pFrame != nullptr)
        m_pFrame->ResetDevice();
    ResetDeviceScript();
}

bool cWebWin::OnEscape()
{
    Close(true);
    return true;
}
