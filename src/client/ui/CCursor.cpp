// CCursor: the window messages, the per-frame button state and the click boxes.
#include "client/ui/CCursor.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"

#include <windows.h>

namespace {

HWND GameWindow()
{
    return static_cast<HWND>(g_hAppWindow);
}

// The point a mouse message puts the cursor at, in client pixels of the window: a button carries its client
// point, the wheel its screen point; a move reads the cursor where it stands (it follows the hand, and the
// cursor the camera's drag puts back); on leaving the window the cursor is read where it stands, outside (a
// read that still finds it inside is not yet up to date, and the last point is kept). False for the other
// messages, which leave the point where the last of these put it.
bool MessagePoint(HWND hWnd, uint32_t uMessage, intptr_t lParam, POINT& kOut)
{
    const POINT kCarried{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (uMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        kOut = kCarried;
        return true;
    case WM_MOUSEWHEEL:
        kOut = kCarried;
        break;
    case WM_MOUSEMOVE:
        if (!GetCursorPos(&kOut))
            return false;
        break;
    case WM_MOUSELEAVE: {
        if (!GetCursorPos(&kOut))
            return false;
        if (hWnd == nullptr)
            return true;
        ScreenToClient(hWnd, &kOut);
        RECT kClient{};
        return !GetClientRect(hWnd, &kClient) || !PtInRect(&kClient, kOut);
    }
    default:
        return false;
    }
    if (hWnd != nullptr)
        ScreenToClient(hWnd, &kOut);
    return true;
}

} // namespace

CCursor::CCursor() = default;

CCursor::~CCursor() = default;

bool CCursor::IsLeftPrimary()
{
    return g_pResist == nullptr || g_pResist->m_Global.bRightHanded != 0;
}

bool CCursor::EndCameraDrag()
{
    if (g_pGameInput == nullptr || !g_pGameInput->TakeRotating())
        return false;
    ShowSystemCursor();
    return true;
}

void CCursor::OnMessage(uint32_t uMessage, uintptr_t wParam, intptr_t lParam)
{
    const HWND hWnd = GameWindow();

    // Side effects of the message.
    switch (uMessage) {
    case WM_SETFOCUS:
        if (g_pGameInput != nullptr)
            g_pGameInput->ResetModifier();
        break;
    case WM_MOUSEMOVE:
        if (hWnd != nullptr) {
            TRACKMOUSEEVENT kTrack{};
            kTrack.cbSize = sizeof(kTrack);
            kTrack.dwFlags = TME_LEAVE;
            kTrack.hwndTrack = hWnd;
            TrackMouseEvent(&kTrack);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (hWnd != nullptr)
            SetCapture(hWnd);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_CAPTURECHANGED:
        ReleaseCapture();
        break;
    case WM_MOUSELEAVE:
        if (g_pGameInput != nullptr)
            g_pGameInput->TakeRotating();
        ShowSystemCursor();
        break;
    default:
        break;
    }

    // The point, in client pixels of the game window, where the mouse's own messages put it. A press or a
    // release is taken where it happened: the cursor read when a message is handled may already stand
    // elsewhere (a quick hand, a frame late on a loaded machine, a system that has not caught up with the
    // pointer yet), and a press on a window would then act on the world behind it. So neither the button
    // nor the messages that follow it (capture, cursor shape, context menu) read the cursor again.
    if (POINT kPoint{}; MessagePoint(hWnd, uMessage, lParam, kPoint))
        m_ptPos = {static_cast<int>(kPoint.x), static_cast<int>(kPoint.y)};

    // The button state.
    const bool bLeftPrimary = IsLeftPrimary();
    switch (uMessage) {
    case WM_MOUSEMOVE:
        if (wParam == MK_LBUTTON || wParam == MK_RBUTTON) {
            if ((wParam == MK_LBUTTON) == bLeftPrimary) {
                if (m_nButtonState != PRIMARY_HELD)
                    m_nButtonState = PRIMARY_DOWN;
            } else if (m_nButtonState != SECONDARY_HELD) {
                m_nButtonState = SECONDARY_DOWN;
            }
        } else if (wParam == MK_MBUTTON && m_nButtonState != MIDDLE_HELD) {
            m_nButtonState = MIDDLE_DOWN;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (bLeftPrimary)
            OnPrimaryDown();
        else
            OnSecondaryDown();
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        if (bLeftPrimary)
            OnSecondaryDown();
        else
            OnPrimaryDown();
        break;
    case WM_LBUTTONUP:
        if (bLeftPrimary)
            OnPrimaryUp(true);
        else
            OnSecondaryUp();
        break;
    case WM_RBUTTONUP:
        if (bLeftPrimary)
            OnSecondaryUp();
        else
            OnPrimaryUp(false);
        break;
    case WM_MBUTTONDOWN:
        m_nButtonState = MIDDLE_DOWN;
        break;
    case WM_MBUTTONUP:
        m_nButtonState = MIDDLE_UP;
        break;
    case WM_MOUSEWHEEL:
        m_nWheel = static_cast<short>(HIWORD(wParam));
        break;
    default:
        break;
    }
}

void CCursor::OnPrimaryDown()
{
    if (m_nIconKind != ICON_NONE &&
        cGameInterface::CursorIconPress(m_ptPos.x, m_ptPos.y, m_nIconKind, m_nIconId, m_nIconCount))
        return;
    m_nButtonState = PRIMARY_DOWN;
    if (IsLeftPrimary() && cGameInterface::IsAnyWindowShown(WT_CARD_EVENT))
        cGameInterface::CursorPress(m_ptPos.x, m_ptPos.y);
}

void CCursor::OnPrimaryUp(bool bLeftPrimary)
{
    const auto Drop = [&]() {
        return m_nIconKind != ICON_NONE &&
               cGameInterface::CursorIconDrop(m_ptPos.x, m_ptPos.y, m_nIconKind, m_nIconId, m_nIconCount);
    };
    // With the right button primary the drop comes first and, when a window takes it, leaves the state
    // and the camera drag alone.
    if (!bLeftPrimary && Drop())
        return;
    m_nButtonState = EndCameraDrag() ? NONE : PRIMARY_UP;
    if (bLeftPrimary && Drop())
        return;
    cGameInterface::CursorRelease(m_ptPos.x, m_ptPos.y);
}

void CCursor::OnSecondaryDown()
{
    if (CancelIconBySecondary())
        return;
    m_nButtonState = SECONDARY_DOWN;
}

void CCursor::OnSecondaryUp()
{
    m_nButtonState = EndCameraDrag() ? NONE : SECONDARY_UP;
    if (m_nButtonState == SECONDARY_UP)
        cGameInterface::CursorSecondaryRelease(m_ptPos.x, m_ptPos.y);
}

void CCursor::EndFrame()
{
    if (m_nButtonState == PRIMARY_DOWN)
        m_nButtonState = PRIMARY_HELD;
    else if (m_nButtonState == SECONDARY_DOWN)
        m_nButtonState = SECONDARY_HELD;
    if (m_nButtonState == PRIMARY_HELD || m_nButtonState == SECONDARY_HELD)
        return;
    EndCameraDrag();
    m_nButtonState = NONE;
}

void CCursor::SetButtonState(int nState)
{
    switch (nState) {
    case PRIMARY_DOWN:
    case PRIMARY_HELD:
    case SECONDARY_DOWN:
    case SECONDARY_HELD:
        m_nButtonState = nState;
        break;
    default:
        m_nButtonState = EndCameraDrag() ? NONE : nState;
        break;
    }
}

int CCursor::CheckClickBox(int x, int y, int nWidth, int nHeight) const
{
    if (x <= m_ptPos.x && m_ptPos.x <= x + nWidth && y <= m_ptPos.y && m_ptPos.y <= y + nHeight)
        return m_nButtonState;
    return OUTSIDE;
}

int CCursor::CheckClickBox(const CsRect& kRect) const
{
    return kRect.PtInRect(m_ptPos) ? m_nButtonState : OUTSIDE;
}
