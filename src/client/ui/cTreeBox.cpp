/*
 * Builds a tree of nodes shown as scrolling rows and carries out what a click does to it. Nodes
 * own their buttons and children. AddItem and Click change which rows exist and then call
 * UpdateScrollRange, which walks the visible rows to give the scroll bar its range; SetOpen and
 * CloseAllRoot leave that range alone. Click also moves the one selection kept in m_pSelectedItem.
 * Alpha and device resets run down the whole tree, closed branches included.
 */
#include "client/ui/cTreeBox.h"

#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

#include <algorithm>
#include <iterator>

// --- cTreeBoxItem ---

cTreeBoxItem::~cTreeBoxItem()
{
    delete m_pClosedButton;
    delete m_pOpenButton;
    // Each child's destructor does the same for its own children, so one delete removes the whole
    // branch. A node must therefore hang under one parent only.
    for (cTreeBoxItem* pChild : m_kChildren)
        delete pChild;
}

void cTreeBoxItem::Render(int x, int y)
{
    if (m_pItem != nullptr)
        m_pItem->Render(x, y);
    cButton* pButton = GetToggleButton();
    const CsPoint& kOffset = m_bOpen ? m_ptOpenOffset : m_ptClosedOffset;
    if (pButton != nullptr) {
        pButton->SetPos(x + kOffset.x, y + kOffset.y);
        pButton->Render();
    }
}

// Takes ownership of pButton. It must not be the button already held here, because that one is
// deleted first. With null, Render draws no button while the node is closed.
void cTreeBoxItem::SetButton1(cButton* pButton, int x, int y)
{
    delete m_pClosedButton;
    m_pClosedButton = pButton;
    m_ptClosedOffset = {x, y};
}

void cTreeBoxItem::SetButton2(cButton* pButton, int x, int y)
{
    delete m_pOpenButton;
    m_pOpenButton = pButton;
    m_ptOpenOffset = {x, y};
}

void cTreeBoxItem::SetOpen(bool bOpen)
{
    if (HasChildren())
        m_bOpen = bOpen;
}

std::wstring cTreeBoxItem::GetText() const
{
    if (m_pItem == nullptr)
        return {};
    const cString::sELEMENT* pElement = m_pItem->FindElementByType(cString::TEXT);
    if (pElement == nullptr)
        return {};
    return static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo().GetText();
}

void cTreeBoxItem::GetAllChild(std::list<cTreeBoxItem*>& kOut) const
{
    for (cTreeBoxItem* pChild : m_kChildren) {
        kOut.push_back(pChild);
        pChild->GetAllChild(kOut);
    }
}

// --- cTreeBox: building ---

cTreeBox::~cTreeBox()
{
    Delete();
}

void cTreeBox::Delete()
{
    DeleteParts();
}

void cTreeBox::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcTexture, bool bScale)
{
    cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    SetBackImg(pcTexture);
}

void cTreeBox::AddScrollBar(cScrollBar* pBar)
{
    if (!PlaceScrollBar(pBar, m_ptSize.y, 0))
        return;
    // One page holds the tree height over the row height, for example 220 / 22 = 10 rows. The
    // guard keeps a row height of 0 out of the division.
    if (m_nRowHeight > 0)
        pBar->SetRenderCount(m_ptSize.y / m_nRowHeight);
    pBar->ResetDevice();
    UpdateScrollRange();
}

// --- nodes ---

bool cTreeBox::AddItem(cTreeBoxItem* pRoot)
{
    if (pRoot == nullptr || GetRootIndex(pRoot) >= 0)
        return false;
    m_kItems.push_back(pRoot);
    UpdateScrollRange();
    return true;
}

int cTreeBox::GetRootIndex(const cTreeBoxItem* pNode) const
{
    const auto it = std::find(m_kItems.begin(), m_kItems.end(), pNode);
    return it == m_kItems.end() ? -1 : static_cast<int>(std::distance(m_kItems.begin(), it));
}

void cTreeBox::CloseAllRoot()
{
    for (cTreeBoxItem* pRoot : m_kItems)
        pRoot->SetOpen(false);
}

// Both indices count from 0. Only the look of the children's lines changes; m_bSelected and
// m_pSelectedItem stay as they are.
void cTreeBox::SetSelectChild(int nRoot, int nChild)
{
    int r = 0;
    for (const cTreeBoxItem* pRoot : m_kItems) {
        int c = 0;
        for (cTreeBoxItem* pChild : pRoot->GetChildren()) {
            if (pChild->GetItem() != nullptr)
                pChild->GetItem()->SetOverLook(r == nRoot && c == nChild);
            ++c;
        }
        ++r;
    }
}

void cTreeBox::GetAllItem(std::list<cTreeBoxItem*>& kOut) const
{
    for (cTreeBoxItem* pRoot : m_kItems) {
        kOut.push_back(pRoot);
        pRoot->GetAllChild(kOut);
    }
}

bool cTreeBox::Click(cTreeBoxItem* pNode)
{
    if (pNode == nullptr)
        return false;
    // This must run before the toggle, or the clicked root would be closed again right after
    // opening. A root that was already open is closed here and reopened below, so it stays open in
    // this mode.
    if (m_bSingleOpen && GetRootIndex(pNode) >= 0)
        CloseAllRoot();
    if (pNode->HasChildren())
        pNode->m_bOpen = !pNode->m_bOpen;
    FireUIEvent(EVENT_CLICK, pNode);
    UpdateScrollRange();
    // A click never selects a node with children, and clicking the selected leaf again fires no
    // second EVENT_SELECT.
    if (pNode->HasChildren() || pNode == m_pSelectedItem)
        return true;
    if (m_pSelectedItem != nullptr) {
        m_pSelectedItem->m_bSelected = false;
        if (m_pSelectedItem->GetItem() != nullptr)
            m_pSelectedItem->GetItem()->SetOverLook(false);
    }
    pNode->m_bSelected = true;
    if (pNode->GetItem() != nullptr)
        pNode->GetItem()->SetOverLook(true);
    m_pSelectedItem = pNode;
    FireUIEvent(EVENT_SELECT, pNode);
    return true;
}

// --- scrolling ---

int cTreeBox::GetRowCount() const
{
    int nRows = 0;
    WalkRows([&](cTreeBoxItem*, int) {
        ++nRows;
        return true;
    });
    return nRows;
}

void cTreeBox::UpdateScrollRange()
{
    if (m_pScrollBar == nullptr)
        return;
    float fTotal = 0.0f;
    int nRows = 0;
    // Each row counts with its height plus the gap below it. Ten rows of 22 with a gap of 2 need
    // 240: a tree 200 high gets the range 0 to 10, one 240 high gets 0 to 0.
    WalkRows([&](cTreeBoxItem* pNode, int) {
        fTotal += static_cast<float>(pNode->m_nHeight + m_ptItemGap.y);
        ++nRows;
        return true;
    });
    if (static_cast<float>(m_ptSize.y) < fTotal)
        m_pScrollBar->SetRange(0, nRows);
    else
        m_pScrollBar->SetRange(0, 0);
}

// --- look ---

namespace {

void SetAlphaDeep(cTreeBoxItem* pNode, float fAlpha)
{
    if (pNode->GetItem() != nullptr)
        pNode->GetItem()->SetAlpha(fAlpha);
    for (cTreeBoxItem* pChild : pNode->GetChildren())
        SetAlphaDeep(pChild, fAlpha);
}

void ResetDeep(cTreeBoxItem* pNode)
{
    if (pNode->GetItem() != nullptr)
        pNode->GetItem()->ResetDevice();
    if (pNode->GetButton1() != nullptr)
        pNode->GetButton1()->ResetDevice();
    // The button not shown at the moment is reset too, since a later toggle brings it up.
    if (pNode->GetButton2() != nullptr)
        pNode->GetButton2()->ResetDevice();
    for (cTreeBoxItem* pChild : pNode->GetChildren())
        ResetDeep(pChild);
}

} // namespace

void cTreeBox::SetAlpha(float fAlpha)
{
    if (m_pBackImg != nullptr)
        m_pBackImg->SetAlpha(fAlpha);
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetAlpha(fAlpha);
    for (cTreeBoxItem* pRoot : m_kItems)
        SetAlphaDeep(pRoot, fAlpha);
}

void cTreeBox::ResetDevice()
{
    cWindow::ResetDevice();
    if (m_pScrollBar != nullptr)
        m_pScrollBar->ResetDevice();
    if (m_pBackImg != nullptr)
        m_pBackImg->ResetDevice();
    for (cTreeBoxItem* pRoot : m_kItems)
        ResetDeep(pRoot);
}
