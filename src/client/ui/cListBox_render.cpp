// The list box's drawing, hit test and input pass.
#include "client/ui/cListBox.h"

#include "client/ui/CCursor.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

#include <iterator>

void cListBox::RenderImage(cWindow* pImage, int x, int y)
{
    // Null is an ordinary argument: Render passes it for a row that is neither selected nor under
    // the mouse, and also when the image was not set.
    if (pImage == nullptr)
        return;
    // The images have no parent: the row's screen point is their own position.
    if (auto* pSprite = dynamic_cast<cSprite*>(pImage)) {
        pSprite->RenderAt(x, y);
        return;
    }
    pImage->SetPos(x, y);
    pImage->Render();
}

void cListBox::Render()
{
    if (!m_bVisible)
        return;
    if (m_pBackImg != nullptr)
        m_pBackImg->Render();
    if (!m_kItems.empty()) {
        const int nFirst = FirstRow();
        int y = m_ptClient.y;
        const int nBottom = m_ptClient.y + m_ptSize.y;
        int nPos = 0;
        for (cListBoxItem* pItem : m_kItems) {
            // Every row is counted here, hidden ones included, so the scroll position is an index
            // into m_kItems and not into the shown rows. HitTest and GetItemLocalPos count the
            // same way; if one of them changed alone, clicks would land on other rows than those
            // drawn.
            if (nPos++ < nFirst)
                continue;
            if (!IsShown(pItem))
                continue;
            // Cleared before the fit test, so the row that ends the loop reads as not drawn.
            pItem->m_bDrawn = false;
            // A row is drawn only when it fits whole. In a list 100 high with rows of 30 and a gap
            // of 5, the tops fall at 0, 35 and 70; the third row ends exactly at 100 and is drawn,
            // while the next would start at 105 and ends the loop.
            if (y + pItem->m_nHeight > nBottom)
                break;
            // Selection wins over mouse-over, so a selected row under the mouse gets the select
            // image alone.
            cWindow* pImage = pItem == m_pSelectedItem    ? m_pSelectImg
                              : pItem == m_pMouseOverItem ? m_pMouseOverImg
                                                          : nullptr;
            if (m_bHighlightBehind)
                RenderImage(pImage, m_ptClient.x, y);
            pItem->m_bDrawn = true;
            // The item offset shifts the line only; the highlight image stays at the row's own
            // corner.
            pItem->Render(m_ptClient.x + m_ptItemOffset.x, y + m_ptItemOffset.y);
            if (!m_bHighlightBehind)
                RenderImage(pImage, m_ptClient.x, y);
            y += pItem->m_nHeight + m_ptItemGap.y;
        }
    }
    if (m_pScrollBar != nullptr)
        m_pScrollBar->Render();
}

cListBoxItem* cListBox::HitTest(const CsPoint& kLocal) const
{
    if (kLocal.x < 0 || kLocal.y < 0 || kLocal.x > m_ptSize.x || kLocal.y > m_ptSize.y)
        return nullptr;
    if (kLocal.x < m_ptItemOffset.x || kLocal.y < m_ptItemOffset.y)
        return nullptr;
    const int nFirst = FirstRow();
    float fBottom = static_cast<float>(m_ptItemOffset.y);
    int nPos = 0;
    for (cListBoxItem* pItem : m_kItems) {
        if (nPos++ < nFirst || !IsShown(pItem))
            continue;
        fBottom += static_cast<float>(pItem->m_nHeight);
        // Only the bottom edge is tested, so a point in a gap belongs to the row below it. With no
        // offset, rows of 20 and a gap of 4, y = 19 is the first row, while y = 22 fails against
        // 20 and hits the second, whose bottom is 44.
        if (fBottom > static_cast<float>(kLocal.y))
            return pItem;
        fBottom += static_cast<float>(m_ptItemGap.y);
    }
    return nullptr;
}

CsPoint cListBox::GetItemLocalPos(int nScreenX, int nScreenY, const cListBoxItem* pItem) const
{
    const CsPoint kLocal = ScreenToLocal(nScreenX, nScreenY);
    CsPoint kResult{kLocal.x, 0};
    if (!IsInside({nScreenX, nScreenY}) || kLocal.x < m_ptItemOffset.x || kLocal.y < m_ptItemOffset.y)
        return kResult;
    const int nFirst = FirstRow();
    int nTop = 0;
    int nPos = 0;
    for (const cListBoxItem* pRow : m_kItems) {
        if (nPos++ < nFirst || !IsShown(pRow))
            continue;
        const int nBand = pRow->m_nHeight + m_ptItemGap.y;
        if (pRow == pItem) {
            // A band is the row's height plus the gap. With rows of 20 and a gap of 4 the second
            // band covers 24 to 47, so a local y of 30 gives 6.
            if (kLocal.y >= nTop && kLocal.y < nTop + nBand)
                kResult.y = kLocal.y - nTop;
            return kResult;
        }
        nTop += nBand;
    }
    return kResult;
}

// Forgetting the pressed row as well means that a press begun before the mouse left cannot end as
// a click when it comes back.
void cListBox::OnMouseLeave()
{
    if (m_pMouseOverItem != nullptr && m_pMouseOverItem->GetItem() != nullptr)
        m_pMouseOverItem->GetItem()->OnMouseLeave();
    m_pMouseOverItem = nullptr;
    m_pPressedItem = nullptr;
}

int cListBox::Update_ForMouse(int x, int y)
{
    // A result of 0 or more is already the final answer; only a negative one lets the pass go on.
    if (const int nStart = StartMousePass(x, y, true, [this] { OnMouseLeave(); }); nStart >= 0)
        return nStart;
    const int nState = g_pCursor != nullptr ? g_pCursor->GetButtonState() : CCursor::NONE;
    cListBoxItem* pHit = HitTest(ScreenToLocal(x, y));
    switch (nState) {
    case CCursor::NONE:
        m_pMouseOverItem = pHit;
        if (pHit == nullptr)
            return 0;
        // With m_bShowHidden set, HitTest can return a row whose m_bShow is false. Such a row
        // becomes the mouse-over row and uses the mouse, but neither its line nor the owner is
        // told.
        if (pHit->m_bShow) {
            if (pHit->GetItem() != nullptr)
                pHit->GetItem()->OnMouseOver();
            FireUIEvent(EVENT_MOUSE_OVER, pHit);
        }
        return 1;
    case CCursor::PRIMARY_DOWN:
        if (pHit == nullptr)
            return 0;
        m_pPressedItem = pHit;
        if (!pHit->m_bShow)
            return 0;
        if (pHit->GetItem() != nullptr)
            pHit->GetItem()->OnMouseDown();
        return 1;
    case CCursor::PRIMARY_HELD:
        // The held button is reported to the row where the press began, even if the cursor has
        // since moved to another row.
        if (m_pPressedItem != nullptr && m_pPressedItem->m_bShow && m_pPressedItem->GetItem() != nullptr)
            m_pPressedItem->GetItem()->OnMousePressed();
        return 1;
    case CCursor::PRIMARY_UP: {
        if (pHit == nullptr) {
            m_pPressedItem = nullptr;
            return 0;
        }
        // A click needs press and release on the same row: pressing one row and releasing on
        // another uses the mouse but selects nothing and fires no event.
        if (pHit != m_pPressedItem) {
            m_pPressedItem = nullptr;
            return 1;
        }
        m_pPressedItem = nullptr;
        if (pHit->m_bShow && pHit->GetItem() != nullptr)
            pHit->GetItem()->OnMouseUp();
        // In click-only mode m_pSelectedItem is only compared, never changed here. Otherwise
        // SetSelect makes the change, and its result tells FireSelect whether there was one.
        if (m_bClickOnly)
            FireUIEvent(pHit == m_pSelectedItem ? EVENT_SELECT_SAME : EVENT_SELECT_CHANGED, pHit);
        else
            FireSelect(SetSelect(pHit));
        return 1;
    }
    case CCursor::SECONDARY_DOWN:
        if (pHit == nullptr || !pHit->m_bShow)
            return 0;
        m_pPressedItem = pHit;
        FireUIEvent(EVENT_SECONDARY_DOWN, pHit);
        return 1;
    case CCursor::SECONDARY_UP:
        // m_pPressedItem serves both buttons, so each release clears it whether or not it matched.
        if (pHit != nullptr && pHit == m_pPressedItem) {
            FireUIEvent(EVENT_SECONDARY_UP, m_pSelectedItem);
            m_pPressedItem = nullptr;
            return 1;
        }
        m_pPressedItem = nullptr;
        return 0;
    default:
        return 1;
    }
}
