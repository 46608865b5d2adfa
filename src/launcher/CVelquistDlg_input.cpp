// Mouse and keys of the launcher window: dragging by the title band, the picture buttons' pictures,
// the buttons' actions, Enter and Escape.
#include "launcher/CVelquistDlg.h"

void CVelquistDlg::OnLButtonDown(UINT flags, POINT point)
{
    SetCapture(GetSafeHwnd());
    if (point.y < kTitleBandHeight) {
        m_bDragging = true;
        m_ptLastCursor = point;
        ClientToScreen(GetSafeHwnd(), &m_ptLastCursor);
    }
    CFrameDialog::OnLButtonDown(flags, point);
}

void CVelquistDlg::OnMouseMove(UINT flags, POINT point)
{
    if (m_bDragging) {
        // The cursor's own movement on the screen, not in the window, which moves under it.
        POINT cursor = point;
        ClientToScreen(GetSafeHwnd(), &cursor);
        const RECT place = GetWindowRect();
        m_nWindowX = place.left + (cursor.x - m_ptLastCursor.x);
        m_nWindowY = place.top + (cursor.y - m_ptLastCursor.y);
        MoveTo(m_nWindowX, m_nWindowY);
        m_ptLastCursor = cursor;
    }
    // A button's hover or pressed picture ends once the pointer is over the dialog itself.
    m_btnStart.UpdateImage();
    m_btnClose.UpdateImage();
    m_btnOptions.UpdateImage();
    CFrameDialog::OnMouseMove(flags, point);
}

void CVelquistDlg::OnLButtonUp(UINT flags, POINT point)
{
    ReleaseCapture();
    m_bDragging = false;
    CFrameDialog::OnLButtonUp(flags, point);
}

void CVelquistDlg::OnButtonClicked(int index)
{
    switch (index) {
    case BUTTON_START:
        StartGame();
        break;
    case BUTTON_CLOSE:
        PostQuitMessage(0); // ends the modal run, and with it the launcher
        break;
    case BUTTON_OPTIONS:
        OpenOptionDialog();
        break;
    default:
        break;
    }
}

void CVelquistDlg::OnOK()
{
    if (m_btnStart.IsButtonEnabled())
        StartGame();
}

void CVelquistDlg::OnCancel()
{
    // Escape does not close the launcher.
}
