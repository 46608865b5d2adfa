/*
 * Keeps a list of rows with one selected row, optional images for the selected and hovered row,
 * and an optional scroll bar. Rows enter through the add and insert methods, which refuse null and
 * duplicates because the list owns and deletes what it holds. Changes to the rows end in
 * UpdateScrollRange where they can affect scrolling, and selection by index, pointer or step goes
 * through SetSelect, whose answer picks the event to fire. Removing a row first clears the
 * pointers that still refer to it.
 */
#include "client/ui/cListBox.h"

#include "client/ui/RowListLook.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"

#include <algorithm>
#include <iterator>
#include <vector>

// --- cListBoxItem ---

void cListBoxItem::Render(int x, int y)
{
    if (m_bShow && m_pItem != nullptr)
        m_pItem->Render(x, y);
}

CsPoint cListBoxItem::GetFirstElementPos() const
{
    return m_pItem != nullptr ? m_pItem->GetFirstPos() : CsPoint{};
}

// --- cListBox: building ---

cListBox::~cListBox()
{
    Delete();
}

// The pointers are cleared after deletion, so the destructor can run this again after an explicit
// call.
void cListBox::Delete()
{
    delete m_pSelectImg;
    m_pSelectImg = nullptr;
    delete m_pMouseOverImg;
    m_pMouseOverImg = nullptr;
    DeleteParts();
}

void cListBox::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcTexture, bool bScale)
{
    cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    SetBackImg(pcTexture, 1.0f);
}

void cListBox::SetBackImg(const char* pcTexture, float fAlpha)
{
    if (pcTexture == nullptr)
        return;
    // The base call comes first because it provides the m_pBackImg on which the alpha is set. A
    // null texture leaves the present background alone.
    cRowListBox::SetBackImg(pcTexture);
    m_pBackImg->SetAlpha(fAlpha);
}

namespace {

// The sprite has no parent, so whoever receives it must delete it.
cSprite* MakeRowImage(const char* pcTexture, int nWidth, int nHeight, float fAlpha)
{
    auto* pSprite = new cSprite;
    pSprite->Init(nullptr, 0, 0, nWidth, nHeight, pcTexture, false, 1.0f, 1.0f, 1.0f);
    pSprite->SetAlpha(fAlpha);
    return pSprite;
}

} // namespace

void cListBox::SetSelectImg(const char* pcTexture, float fAlpha)
{
    if (pcTexture == nullptr)
        return;
    delete m_pSelectImg;
    // The image gets the row height known at this moment, so the row height is best settled before
    // this call.
    m_pSelectImg = MakeRowImage(pcTexture, m_ptSize.x, m_nItemHeight, fAlpha);
}

void cListBox::SetMouseOverImg(const char* pcTexture, float fAlpha)
{
    if (pcTexture == nullptr)
        return;
    delete m_pMouseOverImg;
    m_pMouseOverImg = MakeRowImage(pcTexture, m_ptSize.x, m_nItemHeight, fAlpha);
}

// The list takes ownership of the control and deletes the one it had. Null just removes the mark.
// With bKeepSize the control keeps its own size instead of filling a row.
void cListBox::SetSelectControl(cWindow* pControl, bool bKeepSize)
{
    delete m_pSelectImg;
    m_pSelectImg = pControl;
    if (pControl != nullptr && !bKeepSize)
        pControl->SetSize(m_ptSize.x, m_nItemHeight);
}

void cListBox::SetMouseOverControl(cWindow* pControl, bool bKeepSize)
{
    delete m_pMouseOverImg;
    m_pMouseOverImg = pControl;
    if (pControl != nullptr && !bKeepSize)
        pControl->SetSize(m_ptSize.x, m_nItemHeight);
}

void cListBox::AddScrollBar(cScrollBar* pBar)
{
    if (!PlaceScrollBar(pBar, m_ptSize.y, 0))
        return;
    const int nBarWidth = pBar->GetSize().x;
    // The number of rows that fit counts the gap with each row: a height of 200 with rows of 18
    // and a gap of 2 gives 10. The test keeps the divisor above 0 when no row has set a height
    // yet.
    if (m_nItemHeight > 0 && m_nItemHeight + m_ptItemGap.y > 0)
        pBar->SetRenderCount(m_ptSize.y / (m_nItemHeight + m_ptItemGap.y));
    pBar->ResetDevice();
    // The row images make room for the bar. Only those already set are narrowed, so the images
    // belong before the bar in the setup order.
    for (cWindow* pImage : {m_pSelectImg, m_pMouseOverImg})
        if (pImage != nullptr)
            pImage->SetSize(pImage->GetSize().x - nBarWidth, pImage->GetSize().y);
    UpdateScrollRange();
}

// --- rows ---

void cListBox::TakeHeight(cListBoxItem* pItem)
{
    // Keeps all rows as tall as the tallest one added this way. With rows of 18, a new row of 24
    // raises the others to 24, while a new row of 12 is itself raised to 18.
    if (pItem->m_nHeight > m_nItemHeight) {
        m_nItemHeight = pItem->m_nHeight;
        for (cListBoxItem* pRow : m_kItems)
            pRow->m_nHeight = m_nItemHeight;
    } else {
        pItem->m_nHeight = m_nItemHeight;
    }
}

// On false the list has not taken the row, and it still belongs to the caller.
bool cListBox::AddItem(cListBoxItem* pItem)
{
    if (pItem == nullptr || Contains(pItem))
        return false;
    TakeHeight(pItem);
    m_kItems.push_back(pItem);
    UpdateScrollRange();
    return true;
}

void cListBox::AddLines(cStringList& kLines)
{
    // Lines can only be taken from the tail, so A, B, C arrive as C, B, A and are added in reverse
    // to restore their order. Each line passes from the string list to its new row.
    std::vector<cString*> kTaken;
    while (cString* pLine = kLines.TakeTail())
        kTaken.push_back(pLine);
    for (auto it = kTaken.rbegin(); it != kTaken.rend(); ++it) {
        auto* pItem = new cListBoxItem;
        pItem->SetItem(*it);
        AddItem(pItem);
    }
}

// Skips TakeHeight: the row keeps its own height less nShrink, so 20 with a shrink of 4 becomes
// 16, and the common row height stays unchanged.
bool cListBox::AddItemNoResize(cListBoxItem* pItem, int nShrink)
{
    if (pItem == nullptr || Contains(pItem))
        return false;
    pItem->m_nHeight -= nShrink;
    m_kItems.push_back(pItem);
    UpdateScrollRange();
    return true;
}

bool cListBox::InsertItem(int nIndex, cListBoxItem* pItem)
{
    // The list deletes its rows, so a row inserted twice would be deleted twice.
    if (pItem == nullptr || Contains(pItem))
        return false;
    TakeHeight(pItem);
    // An index outside the present rows, negative or past the end, appends the row.
    if (nIndex >= 0 && nIndex < GetItemCount())
        m_kItems.insert(std::next(m_kItems.begin(), nIndex), pItem);
    else
        m_kItems.push_back(pItem);
    UpdateScrollRange();
    return true;
}

// Must run before the row is deleted, or the selected, hovered and pressed pointers would dangle.
// No event is fired for a selection lost this way.
void cListBox::ForgetRow(const cListBoxItem* pItem)
{
    if (m_pSelectedItem == pItem)
        m_pSelectedItem = nullptr;
    if (m_pMouseOverItem == pItem)
        m_pMouseOverItem = nullptr;
    if (m_pPressedItem == pItem)
        m_pPressedItem = nullptr;
}

void cListBox::RemoveItem(cListBoxItem* pItem)
{
    const auto it = std::find(m_kItems.begin(), m_kItems.end(), pItem);
    if (it == m_kItems.end())
        return;
    ForgetRow(pItem);
    delete pItem;
    // The iterator is still valid after the delete, since the container holds only the pointer.
    m_kItems.erase(it);
    UpdateScrollRange();
}

void cListBox::RemoveItemAt(int nIndex)
{
    RemoveItem(GetItemFormIndex(nIndex));
}

// Changes only the rows present now; m_nItemHeight and the scroll range are not touched.
void cListBox::SetAllItemHeight(int nHeight)
{
    for (cListBoxItem* pItem : m_kItems)
        pItem->m_nHeight = nHeight;
}

void cListBox::SetShowAll(bool bShow)
{
    for (cListBoxItem* pItem : m_kItems)
        pItem->m_bShow = bShow;
    UpdateScrollRange();
}

// Passing false for bUpdate lets a caller change many rows and recompute the scroll range once at
// the end, as SetShowItems does.
void cListBox::SetShowItem(bool bShow, int nIndex, bool bUpdate)
{
    if (cListBoxItem* pItem = GetItemFormIndex(nIndex))
        pItem->m_bShow = bShow;
    if (bUpdate)
        UpdateScrollRange();
}

void cListBox::SetShowItems(const std::map<int, bool>& kShow)
{
    for (const auto& [nIndex, bShow] : kShow)
        SetShowItem(bShow, nIndex, false);
    UpdateScrollRange();
}

// --- selection ---

bool cListBox::SetSelect(cListBoxItem* pItem)
{
    // Returns whether the selection changed, which FireSelect turns into the choice of event.
    // Choosing the selected row again changes nothing but can still be reported as
    // EVENT_SELECT_SAME.
    if (pItem == m_pSelectedItem)
        return false;
    // Without m_bSelectMark the selection still moves, but the rows keep their flags and look. The
    // old row is unmarked before the new one is marked.
    if (m_bSelectMark) {
        if (m_pSelectedItem != nullptr) {
            m_pSelectedItem->m_bSelected = false;
            if (m_pSelectedItem->GetItem() != nullptr)
                m_pSelectedItem->GetItem()->SetOverLook(false);
        }
        if (pItem != nullptr) {
            pItem->m_bSelected = true;
            if (pItem->GetItem() != nullptr)
                pItem->GetItem()->SetOverLook(true);
        }
    }
    m_pSelectedItem = pItem;
    return true;
}

void cListBox::FireSelect(bool bChanged)
{
    FireUIEvent(bChanged ? EVENT_SELECT_CHANGED : EVENT_SELECT_SAME, m_pSelectedItem);
}

void cListBox::SetSelectIndex(int nIndex, bool bFireEvent)
{
    cListBoxItem* pItem = GetItemFormIndex(nIndex);
    if (pItem == nullptr)
        return;
    const bool bChanged = SetSelect(pItem);
    if (bFireEvent)
        FireSelect(bChanged);
}

void cListBox::SetSelectItem(cListBoxItem* pItem, bool bFireEvent)
{
    if (pItem == nullptr || !Contains(pItem))
        return;
    const bool bChanged = SetSelect(pItem);
    if (bFireEvent)
        FireSelect(bChanged);
}

// Unmarks the row whatever m_bSelectMark says, and fires no event.
void cListBox::ReleaseSelect()
{
    if (m_pSelectedItem != nullptr) {
        m_pSelectedItem->m_bSelected = false;
        if (m_pSelectedItem->GetItem() != nullptr)
            m_pSelectedItem->GetItem()->SetOverLook(false);
    }
    m_pSelectedItem = nullptr;
}

void cListBox::ReleaseSelectItem(cListBoxItem* pItem)
{
    if (pItem != nullptr && pItem == m_pSelectedItem)
        ReleaseSelect();
}

void cListBox::ReleaseSelectIndex(int nIndex)
{
    ReleaseSelectItem(GetItemFormIndex(nIndex));
}

// Without a selection it starts at the last row, so five rows give index 4; otherwise it goes one
// up. At the first row it stays and fires nothing. An empty list also answers 0, so the result
// alone does not prove that a row is selected.
int cListBox::SelectPrev()
{
    if (m_kItems.empty())
        return 0;
    const int nCur = m_pSelectedItem != nullptr ? GetSelectIndex() : GetItemCount() - 1;
    const int nTarget = m_pSelectedItem != nullptr ? nCur - 1 : nCur;
    if (nTarget < 0 || (m_pSelectedItem != nullptr && nTarget == nCur))
        return nCur;
    FireSelect(SetSelect(GetItemFormIndex(nTarget)));
    EnsureSelectVisible();
    return nTarget;
}

// The counterpart of SelectPrev: without a selection it starts at row 0, and at the last row it
// stays there without an event.
int cListBox::SelectNext()
{
    if (m_kItems.empty())
        return 0;
    const int nCur = m_pSelectedItem != nullptr ? GetSelectIndex() : 0;
    const int nTarget = m_pSelectedItem != nullptr ? nCur + 1 : nCur;
    if (nTarget >= GetItemCount())
        return nCur;
    FireSelect(SetSelect(GetItemFormIndex(nTarget)));
    EnsureSelectVisible();
    return nTarget;
}

void cListBox::EnsureSelectVisible()
{
    if (m_pScrollBar == nullptr)
        return;
    const int nCount = m_pScrollBar->GetRenderCount();
    if (nCount <= 0)
        return;
    const int nSel = GetSelectIndex();
    const int nPos = m_pScrollBar->GetCurPos();
    // Already in view. With position 3 and 5 visible rows, the rows in view are 3 to 7.
    if (nPos <= nSel && nSel <= nPos + nCount - 1)
        return;
    // Scrolls by the least needed. In that example, row 8 moves the position to 8 + 1 - 5 = 4 and
    // becomes the last visible row, while row 2 moves it to 2 and becomes the first.
    if (nSel > nPos)
        m_pScrollBar->SetCurPosIndex(nSel + 1 - nCount);
    else
        m_pScrollBar->SetCurPosIndex(nSel);
}

// --- scrolling ---

float cListBox::GetTotalHeight() const
{
    float fTotal = 0.0f;
    int nRows = 0;
    for (const cListBoxItem* pItem : m_kItems) {
        if (!IsShown(pItem))
            continue;
        fTotal += static_cast<float>(pItem->m_nHeight);
        ++nRows;
    }
    // Gaps lie only between shown rows: three rows of 20 with a gap of 2 make 64.
    if (nRows >= 2)
        fTotal += static_cast<float>((nRows - 1) * m_ptItemGap.y);
    return fTotal;
}

// Has to follow each change to the rows or their visibility. The height of the shown rows decides
// whether scrolling is needed at all; if they fit, the range 0 to 0 leaves nothing to scroll.
void cListBox::UpdateScrollRange()
{
    if (m_pScrollBar == nullptr)
        return;
    // Every row counts, hidden ones too: the drawing counts positions over all rows as well.
    if (static_cast<float>(m_ptSize.y) < GetTotalHeight())
        m_pScrollBar->SetRange(0, GetItemCount());
    else
        m_pScrollBar->SetRange(0, 0);
}

void cListBox::SetScrollEnd()
{
    // Uses the bar's present maximum, so the range must be up to date first; the add methods see
    // to that.
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetCurPosIndex(m_pScrollBar->GetMaxPos());
}

void cListBox::SetScrollRenderCount(int nCount)
{
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetRenderCount(nCount);
}

// --- queries ---

int cListBox::GetItemIndex(const cListBoxItem* pItem) const
{
    // A null or unknown row gives -1, which cannot be confused with the first row at 0.
    if (pItem == nullptr)
        return -1;
    int n = 0;
    for (const cListBoxItem* pRow : m_kItems) {
        if (pRow == pItem)
            return n;
        ++n;
    }
    return -1;
}

// --- look ---

void cListBox::SetAlpha(float fAlpha)
{
    UI::SetRowListAlpha(fAlpha, m_pBackImg, m_pScrollBar, m_kItems);
}

void cListBox::ResetDevice()
{
    cWindow::ResetDevice();
    UI::ResetRowListDevice(m_pScrollBar, m_pBackImg, m_pSelectImg, m_pMouseOverImg, m_kItems);
}
