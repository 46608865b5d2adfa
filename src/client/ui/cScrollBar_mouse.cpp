// cScrollBar: the input pass (wheel, thumb drag, track hold, arrow buttons).
#include "client/ui/cScrollBar.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"

#include <algorithm>

namespace {

constexpr uint32_t kFirstRepeat = 300;  // ms before a held button or track repeats
constexpr uint32_t kNextRepeat = 100;   // ms between the repeats after that
constexpr double kRowsPerWheelUnit = 0.01;  // one notch of 120 is one row

} // namespace

int cScrollBar::Update_ForMouse()
{
    if (!m_bVisible || !HasParts() || g_pCursor == nullptr)
        return 0;
    if (!m_bActive) {
        m_nDragState = DRAG_NONE;
        return 0;
    }
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kPoint = ScreenToLocal(kCursor.x, kCursor.y);
    const int nState = g_pCursor->GetButtonState();

    const int nWheel = g_pCursor->GetWheel();
    if (nWheel != 0 && m_rcWheel.PtInRect(kPoint)) {
        // Upward turns (positive deltas) scroll up; a part notch moves nothing but is used up.
        MoveCurPos(static_cast<int>(nWheel * kRowsPerWheelUnit));
        g_pCursor->ClearWheel();
        return 1;
    }

    switch (m_nDragState) {
    case DRAG_THUMB:
        if (nState == CCursor::PRIMARY_HELD) {
            int dy = kPoint.y - m_ptLast.y;
            m_ptLast = kPoint;
            // Inside the track: the bottom limit first, so that the top one wins for a thumb longer
            // than the track.
            dy = std::min(dy, m_rcTrack.bottom - m_rcThumb.bottom);
            dy = std::max(dy, m_rcTrack.top - m_rcThumb.top);
            m_rcThumb.top += dy;
            m_rcThumb.bottom += dy;
            // A thumb as long as the track has no rows to move over: the position stays.
            if (m_fPixelsPerPos != 0.0f) {
                const float fRows =
                    (static_cast<float>(m_rcThumb.top - m_nButtonHeight) + m_fPixelsPerPos * 0.5f) / m_fPixelsPerPos;
                m_nCurPos = std::clamp(static_cast<int>(fRows), 0, m_nMaxPos);
            }
            return 1;
        }
        if (nState == CCursor::PRIMARY_UP)
            UpdateBarPos();  // snaps to the row grid
        m_nDragState = DRAG_NONE;
        break;
    case DRAG_TRACK:
        if (nState == CCursor::PRIMARY_HELD) {
            if (m_kRepeat.IsElapsed()) {
                m_kRepeat.m_uInterval = kNextRepeat;
                StepToPoint(kPoint);
            }
            return 1;
        }
        m_nDragState = DRAG_NONE;
        break;
    default:
        if (nState == CCursor::PRIMARY_DOWN) {
            if (m_rcThumb.PtInRect(kPoint)) {
                m_ptLast = kPoint;
                m_nDragState = DRAG_THUMB;
                return 1;
            }
            if (m_rcTrack.PtInRect(kPoint)) {
                m_nDragState = DRAG_TRACK;
                m_kRepeat.m_uInterval = kFirstRepeat;
                m_kRepeat.Restart();
                StepToPoint(kPoint);
                return 1;
            }
        }
        break;
    }
    return UpdateButtons();
}

int cScrollBar::UpdateButtons()
{
    // The same press-and-hold rule for both arrows; the down button is asked only when the up one is
    // neither pressed nor held.
    const auto Step = [this](cButton* pButton, int nRows, int& nOut) {
        switch (pButton->Update_ForMouse()) {
        case 2:
            m_kRepeat.m_uInterval = kFirstRepeat;
            m_kRepeat.Restart();
            nOut = nRows;
            return true;
        case 3:
            if (m_kRepeat.IsElapsed()) {
                m_kRepeat.m_uInterval = kNextRepeat;
                nOut = nRows;
            }
            return true;
        default:
            return false;
        }
    };
    int nRows = 0;
    if (!Step(m_pUpButton, -1, nRows) && !Step(m_pDownButton, 1, nRows))
        return 0;
    if (nRows != 0)
        SetPosClamped(m_nCurPos + nRows);
    return 1;
}

bool cScrollBar::UpdateForOwner(int x, int y)
{
    if (g_pCursor != nullptr && g_pCursor->GetWheel() != 0) {
        MoveCurPos(static_cast<int>(static_cast<float>(g_pCursor->GetWheel()) * 0.01f));
        g_pCursor->ClearWheel();
    }
    if (!IsInside({x, y}))
        return false;
    Update_ForMouse();
    return true;
}
