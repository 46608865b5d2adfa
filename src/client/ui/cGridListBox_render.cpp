// The grid's placing of cells, drawing, hit test and input pass.
#include "client/ui/cGridListBox.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"

// The result is a line number and not a pixel offset. With a bar attached, m_nFirstLine is
// ignored.
int cGridListBox::FirstLine() const
{
    return m_pScrollBar != nullptr ? m_pScrollBar->GetCurPos() : m_nFirstLine;
}

// Render and HitTest both place cells through this walk, so drawn and clickable positions agree.
// The visitor gets the cell, its top-left point, whether it starts a line and whether it is in the
// first visible line.
void cGridListBox::Walk(const CsPoint& kOrigin, bool bByID,
                        const std::function<bool(cGridListBoxItem*, const CsPoint&, bool, bool)>& kVisit) const
{
    const int nColumns = Columns();
    const int nLeft = kOrigin.x + m_ptMargin.x;
    const int nTop = kOrigin.y + m_ptMargin.y;
    // Points are top-left corners, so the right and bottom starts also leave room for one cell:
    // width 200, margin 10 and cell width 40 give 150 from the origin.
    const int nRight = kOrigin.x + m_ptSize.x - m_ptMargin.x - m_nItemWidth;
    const int nBottom = kOrigin.y + m_ptSize.y - m_ptMargin.y - m_nItemHeight;
    CsPoint kPt;
    switch (m_nAnchor) {
    case ANCHOR_TOP_RIGHT: kPt = {nRight, nTop}; break;
    case ANCHOR_BOTTOM_RIGHT: kPt = {nRight, nBottom}; break;
    case ANCHOR_BOTTOM_LEFT: kPt = {nLeft, nBottom}; break;
    default: kPt = {nLeft, nTop}; break;
    }
    const int nFirst = FirstLine() * nColumns;
    bool bLineStart = true;
    bool bFirstLine = true;
    int nPos = 0;
    for (cGridListBoxItem* pItem : m_kItems) {
        if (nPos++ < nFirst)
            continue;
        if (!kVisit(pItem, kPt, bLineStart, bFirstLine))
            return;
        const int nKey = bByID ? pItem->m_nID : nPos - 1;
        // The second remainder keeps negative ids in range: -1 with 4 columns gives -1, then 3,
        // and so ends a line as 3 or 7 would.
        const bool bLineEnd = ((nKey % nColumns) + nColumns) % nColumns == nColumns - 1;
        const int dx = pItem->m_nWidth + m_ptGap.x;
        const int dy = pItem->m_nHeight + m_ptGap.y;
        if (!bLineEnd) {
            switch (m_nDirection) {
            case 0: case 1: kPt.x += dx; break;
            case 2: case 3: kPt.x -= dx; break;
            case 4: case 5: kPt.y += dy; break;
            default: kPt.y -= dy; break;
            }
            bLineStart = false;
            continue;
        }
        // At a line's end the point goes back to the edge the direction starts from and steps
        // across by one cell and gap. The anchor sets only the first point, so direction 1 needs a
        // bottom anchor to climb through the grid from its lower edge.
        switch (m_nDirection) {
        case 0: kPt = {nLeft, kPt.y + dy}; break;
        case 1: kPt = {nLeft, kPt.y - dy}; break;
        case 2: kPt = {nRight, kPt.y + dy}; break;
        case 3: kPt = {nRight, kPt.y - dy}; break;
        case 4: kPt = {kPt.x + dx, nTop}; break;
        case 5: kPt = {kPt.x - dx, nTop}; break;
        case 6: kPt = {kPt.x + dx, nBottom}; break;
        default: kPt = {kPt.x - dx, nBottom}; break;
        }
        bLineStart = true;
        bFirstLine = false;
    }
}

void cGridListBox::RenderImage(cSprite* pImage, int x, int y)
{
    if (pImage != nullptr)
        pImage->RenderAt(x, y);
}

void cGridListBox::Render()
{
    if (!m_bVisible)
        return;
    if (m_pBackImg != nullptr)
        m_pBackImg->Render();
    if (!m_kItems.empty()) {
        int nLines = 0;
        Walk(m_ptClient, false, [&](cGridListBoxItem* pItem, const CsPoint& kPt, bool bLineStart, bool) {
            if (bLineStart) {
                // Tested only at a line start, so the last visible line is drawn in full. A count
                // of 0 draws no cell.
                if (nLines == m_nVisibleLines)
                    return false;
                ++nLines;
            }
            // The selected image wins when the selected cell is also under the mouse. A missing
            // image is null and RenderImage skips it.
            cSprite* pImage = pItem == m_pSelectedItem    ? m_pSelectImg
                              : pItem == m_pMouseOverItem ? m_pMouseOverImg
                                                          : nullptr;
            if (m_bHighlightBehind)
                RenderImage(pImage, kPt.x, kPt.y);
            // A disabled cell is not drawn but keeps its place, so the cells after it do not move
            // up.
            if (pItem->m_bEnable)
                pItem->Render(kPt.x, kPt.y);
            if (!m_bHighlightBehind)
                RenderImage(pImage, kPt.x, kPt.y);
            return true;
        });
    }
    if (m_pScrollBar != nullptr)
        m_pScrollBar->Render();
}

cGridListBoxItem* cGridListBox::HitTest(const CsPoint& kLocal) const
{
    if (kLocal.x < 0 || kLocal.y < 0 || kLocal.x > m_ptSize.x || kLocal.y > m_ptSize.y)
        return nullptr;
    // The bar is tested in screen coordinates, hence the added client origin. A point on it
    // belongs to the bar even where a cell lies underneath.
    if (m_pScrollBar != nullptr && m_pScrollBar->IsInside({kLocal.x + m_ptClient.x, kLocal.y + m_ptClient.y}))
        return nullptr;
    const bool bLines = m_nDirection < 4;
    // Which side the margins lie on: before the first cell of a line and beside the first line.
    const bool bLineFromHigh = bLines ? (m_nDirection == 2 || m_nDirection == 3) : m_nDirection >= 6;
    const bool bAcrossFromHigh = m_nDirection % 2 == 1;  // odd directions step up or left across lines
    cGridListBoxItem* pHit = nullptr;
    Walk({0, 0}, true, [&](cGridListBoxItem* pItem, const CsPoint& kPt, bool bLineStart, bool bFirstLine) {
        CsRect kRect;
        kRect.SetPosSize(kPt.x, kPt.y, pItem->m_nWidth, pItem->m_nHeight);
        // The references rename the rectangle's edges as along and across the line, so one set of
        // rules serves both horizontal and vertical lines.
        int& rLineLow = bLines ? kRect.left : kRect.top;
        int& rLineHigh = bLines ? kRect.right : kRect.bottom;
        int& rAcrossLow = bLines ? kRect.top : kRect.left;
        int& rAcrossHigh = bLines ? kRect.bottom : kRect.right;
        const int nLineMargin = bLines ? m_ptMargin.x : m_ptMargin.y;
        const int nAcrossMargin = bLines ? m_ptMargin.y : m_ptMargin.x;
        // Stretches the first cell of a line over the margin, so a click there still counts. In
        // direction 0 with margin 10, a cell from 10 to 50 is hit from 0 to 50. The first visible
        // line is stretched across in the same way.
        if (bLineStart)
            (bLineFromHigh ? rLineHigh : rLineLow) += bLineFromHigh ? nLineMargin : -nLineMargin;
        if (bFirstLine)
            (bAcrossFromHigh ? rAcrossHigh : rAcrossLow) += bAcrossFromHigh ? nAcrossMargin : -nAcrossMargin;
        if (kRect.PtInRect(kLocal)) {
            pHit = pItem;
            return false;
        }
        return true;
    });
    return pHit;
}

// The cell's item hears of the leave before the pointers are dropped. Forgetting the pressed cell
// means that a press followed by leaving, returning and releasing selects nothing.
void cGridListBox::MouseLeave()
{
    if (m_pMouseOverItem != nullptr && m_pMouseOverItem->GetItem() != nullptr)
        m_pMouseOverItem->GetItem()->OnMouseLeave();
    m_pMouseOverItem = nullptr;
    m_pPressedItem = nullptr;
    FireUIEvent(EVENT_MOUSE_AWAY, nullptr);
}

int cGridListBox::MouseOverStep(cGridListBoxItem* pHit)
{
    // Fired before the enabled test, so listeners also hear about disabled cells and empty places.
    // Only an enabled cell becomes the hovered one and answers 1.
    FireUIEvent(EVENT_MOUSE_OVER, pHit);
    if (pHit != nullptr && pHit->m_bEnable) {
        m_pMouseOverItem = pHit;
        if (pHit->GetItem() != nullptr)
            pHit->GetItem()->OnMouseOver();
        return 1;
    }
    m_pMouseOverItem = nullptr;
    return 0;
}

// An answer of 0 or more from StartMousePass ends the pass at once. Without a cursor object the
// state counts as NONE, so the pass only hovers.
int cGridListBox::Update_ForMouse(int x, int y)
{
    if (const int nStart = StartMousePass(x, y, false, [this] { MouseLeave(); }); nStart >= 0)
        return nStart;
    const int nState = g_pCursor != nullptr ? g_pCursor->GetButtonState() : CCursor::NONE;
    cGridListBoxItem* pHit = HitTest(ScreenToLocal(x, y));
    switch (nState) {
    case CCursor::NONE:
        return MouseOverStep(pHit);
    case CCursor::PRIMARY_DOWN:
        if (pHit == nullptr || !pHit->m_bEnable)
            return 0;
        m_pPressedItem = pHit;
        if (pHit->GetItem() != nullptr)
            pHit->GetItem()->OnMouseDown();
        FireUIEvent(EVENT_PRESS, pHit);
        return 1;
    case CCursor::PRIMARY_HELD:
        // The pressed cell keeps getting the held call even when the mouse has moved over another
        // one.
        if (m_pPressedItem != nullptr && m_pPressedItem->GetItem() != nullptr)
            m_pPressedItem->GetItem()->OnMousePressed();
        if (m_bMouseOverWhileHeld)
            MouseOverStep(pHit);
        return 1;
    case CCursor::PRIMARY_UP: {
        FireUIEvent(EVENT_RELEASE, pHit);
        cGridListBoxItem* pPressed = m_pPressedItem;
        m_pPressedItem = nullptr;
        // A click needs press and release on the same enabled cell. The release event above has
        // been fired in any case.
        if (pHit == nullptr || !pHit->m_bEnable || pHit != pPressed)
            return 1;
        if (pHit->GetItem() != nullptr)
            pHit->GetItem()->OnMouseUp();
        // A button element takes the click for itself, so pressing it does not select the cell.
        if (cString::sELEMENT* pElement = pHit->GetButtonElementAt(x, y)) {
            FireUIEvent(EVENT_BUTTON, pElement);
            return 1;
        }
        SetSelectItem(pHit, true);
        return 1;
    }
    case CCursor::SECONDARY_DOWN:
        // Disabled cells are accepted here, unlike for the primary button.
        if (pHit == nullptr)
            return 0;
        m_pPressedItem = pHit;
        return 1;
    case CCursor::SECONDARY_UP:
        if (pHit != nullptr && pHit == m_pPressedItem) {
            FireUIEvent(EVENT_SECONDARY_UP, m_pMouseOverItem);
            m_pPressedItem = nullptr;
            return 1;
        }
        m_pPressedItem = nullptr;
        return 0;
    default:
        return 1;
    }
}
