// The tree's rows: drawing, hit test and input pass.
#include "client/ui/cTreeBox.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

namespace {

// Visits a node before its children and enters only open nodes. A false from the visitor passes up
// through every level of the recursion, so it ends the whole walk and not just the current branch.
bool WalkNodes(const std::list<cTreeBoxItem*>& kNodes, int nLevel,
               const std::function<bool(cTreeBoxItem*, int)>& kVisit)
{
    for (cTreeBoxItem* pNode : kNodes) {
        if (!kVisit(pNode, nLevel))
            return false;
        if (pNode->IsOpen() && pNode->HasChildren() && !WalkNodes(pNode->GetChildren(), nLevel + 1, kVisit))
            return false;
    }
    return true;
}

} // namespace

bool cTreeBox::WalkRows(const std::function<bool(cTreeBoxItem*, int)>& kVisit) const
{
    return WalkNodes(m_kItems, 0, kVisit);
}

void cTreeBox::Render()
{
    if (!m_bVisible)
        return;
    if (m_pBackImg != nullptr)
        m_pBackImg->Render();
    const int nFirst = FirstRow();
    const int nBottom = m_ptClient.y + m_ptSize.y;
    int y = m_ptClient.y + m_ptItemOffset.y;
    int nRow = 0;
    WalkRows([&](cTreeBoxItem* pNode, int nLevel) {
        // A row is drawn only when it fits whole, and the first that does not ends the walk. With
        // the client top at 0, a height of 100, an item offset of 5 and rows of 22 without a gap,
        // the last allowed top is 100 - 5 - 22 = 73: rows at 5, 27, 49 and 71 are drawn, the one
        // at 93 is not.
        if (nBottom - m_ptItemOffset.y - pNode->m_nHeight < y)
            return false;
        if (nRow++ >= nFirst) {
            pNode->Render(m_ptClient.x + m_ptItemOffset.x + nLevel * m_ptChildOffset.x, y);
            y += pNode->m_nHeight + m_ptItemGap.y;
        }
        return true;
    });
    if (m_pScrollBar != nullptr)
        m_pScrollBar->Render();
}

cTreeBoxItem* cTreeBox::HitTest(const CsPoint& kLocal) const
{
    if (kLocal.x < 0 || kLocal.y < 0 || kLocal.x > m_ptSize.x || kLocal.y > m_ptSize.y)
        return nullptr;
    if (kLocal.y < m_ptItemOffset.y)
        return nullptr;
    const int nFirst = FirstRow();
    float fBottom = static_cast<float>(m_ptItemOffset.y);
    int nRow = 0;
    cTreeBoxItem* pHit = nullptr;
    WalkRows([&](cTreeBoxItem* pNode, int) {
        // Rows scrolled off the top add no height, as in Render; the two must count alike or
        // clicks would land on the wrong row.
        if (nRow++ < nFirst)
            return true;
        // Only the lower edge is compared, so the gap above a row belongs to that row. With an
        // offset of 5, rows of 22 and a gap of 2, the first row ends at 27 and the second at 51,
        // so y = 28 hits the second.
        fBottom += static_cast<float>(pNode->m_nHeight);
        // A node that cannot be chosen lets the walk go on to the rows after it.
        if (static_cast<float>(kLocal.y) < fBottom && !pNode->m_bNoSelect) {
            pHit = pNode;
            return false;
        }
        fBottom += static_cast<float>(m_ptItemGap.y);
        return true;
    });
    return pHit;
}

void cTreeBox::LeaveNode(cTreeBoxItem* pNode)
{
    if (pNode == nullptr)
        return;
    if (pNode->GetItem() != nullptr)
        pNode->GetItem()->OnMouseLeave();
    if (pNode->GetToggleButton() != nullptr)
        pNode->GetToggleButton()->OnMouseLeave();
}

void cTreeBox::OnMouseLeave()
{
    LeaveNode(m_pMouseOverItem);
    m_pMouseOverItem = nullptr;
    m_pPressedItem = nullptr;
    FireUIEvent(EVENT_MOUSE_AWAY, nullptr);
}

int cTreeBox::Update_ForMouse(int x, int y)
{
    // A result of 0 or more ends the pass here; only a negative one goes on to the hit test.
    if (const int nStart = StartMousePass(x, y, false, [this] { OnMouseLeave(); }); nStart >= 0)
        return nStart;
    const int nState = g_pCursor != nullptr ? g_pCursor->GetButtonState() : CCursor::NONE;
    cTreeBoxItem* pHit = HitTest(ScreenToLocal(x, y));
    switch (nState) {
    case CCursor::NONE:
        if (pHit == nullptr) {
            if (m_pMouseOverItem != nullptr) {
                LeaveNode(m_pMouseOverItem);
                m_pMouseOverItem = nullptr;
                FireUIEvent(EVENT_MOUSE_AWAY, nullptr);
            }
            return 1;
        }
        if (pHit->GetItem() != nullptr)
            pHit->GetItem()->OnMouseOver();
        if (pHit->GetToggleButton() != nullptr)
            pHit->GetToggleButton()->OnMouseOver();
        // OnMouseOver above repeats on every pass, but this part runs only when the node changes.
        // The handler is called while m_pMouseOverItem still holds the previous node.
        if (pHit != m_pMouseOverItem) {
            LeaveNode(m_pMouseOverItem);
            FireUIEvent(EVENT_MOUSE_OVER, pHit);
            m_pMouseOverItem = pHit;
        }
        return 1;
    case CCursor::PRIMARY_DOWN:
        m_pPressedItem = pHit;
        if (pHit != nullptr) {
            if (pHit->GetItem() != nullptr)
                pHit->GetItem()->OnMouseDown();
            if (pHit->GetToggleButton() != nullptr)
                pHit->GetToggleButton()->OnMouseDown();
        }
        return 1;
    case CCursor::PRIMARY_HELD:
        if (m_pPressedItem != nullptr && m_pPressedItem->GetItem() != nullptr)
            m_pPressedItem->GetItem()->OnMousePressed();
        return 1;
    case CCursor::PRIMARY_UP:
        // A click counts only when the button is released over the node it was pressed on;
        // dragging to another node drops it.
        if (pHit == nullptr || pHit != m_pPressedItem) {
            m_pPressedItem = nullptr;
            return 1;
        }
        if (pHit->GetItem() != nullptr)
            pHit->GetItem()->OnMouseUp();
        // The button gets its release before Click, because Click may flip m_bOpen and
        // GetToggleButton would then return the other button.
        if (pHit->GetToggleButton() != nullptr)
            pHit->GetToggleButton()->OnMouseUp();
        if (cString::sELEMENT* pElement = pHit->GetButtonElementAt(x, y))
            FireUIEvent(EVENT_BUTTON, pElement);
        Click(pHit);
        return 1;
    default:
        return 1;
    }
}
