/*
 * Keeps a grid's cells, their common size, the cells per line, the selection and the scroll range.
 * Init has to come first, because the column count, the highlight images and the scroll bar are
 * worked out from the sizes it stores. New cells pass through TakeSize, which evens out the sizes,
 * and then UpdateScrollRange. Selecting by cell, index, step or click ends in SelectTarget, which
 * keeps the cell's flag and m_pSelectedItem in step. Walk and the mouse pass read the same fields,
 * so a change here moves both the drawing and the hit test.
 */
#include "client/ui/cGridListBox.h"

#include "client/ui/RowListLook.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"

#include <algorithm>
#include <iterator>

// --- cGridListBoxItem ---

cGridListBoxItem::cGridListBoxItem(int nID, int nWidth, int nHeight, int /*nReserved*/) : m_nWidth(nWidth)
{
    m_nID = nID;
    m_nHeight = nHeight;
}

void cGridListBoxItem::Render(int x, int y)
{
    m_ptDrawn = {x, y};
    if (m_pItem != nullptr)
        m_pItem->Render(x, y);
}

// --- cGridListBox: building ---

cGridListBox::~cGridListBox()
{
    Delete();
}

// Nulls each image pointer after freeing it, so the destructor can run this again after an
// explicit call without freeing an image twice.
void cGridListBox::Delete()
{
    delete m_pSelectImg;
    m_pSelectImg = nullptr;
    delete m_pMouseOverImg;
    m_pMouseOverImg = nullptr;
    DeleteParts();
}

void cGridListBox::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nGapX, int nGapY,
                        int nItemWidth, int nItemHeight, int nDirection, int nAnchor, const char* pcTexture,
                        bool bScale, int nColumns)
{
    cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    SetBackImg(pcTexture);
    // The column count divides positions everywhere: never below 1.
    m_nColumns = std::max(nColumns, 1);
    m_nAnchor = nAnchor;
    m_nDirection = nDirection;
    m_ptGap = {nGapX, nGapY};
    m_nItemWidth = nItemWidth;
    m_nItemHeight = nItemHeight;
    // A height of 200 with cells of 36 and a gap of 4 gives 5 lines. When cell and gap cancel out,
    // the division is skipped and the old count stays.
    if (nItemHeight + nGapY != 0)
        m_nVisibleLines = nHeight / (nItemHeight + nGapY);
    if (nColumns <= 1)
        CalcColumns();
}

// A null name leaves the present image in place. The new sprite takes the cell size of this
// moment, so Init must have run before.
bool cGridListBox::SetSelectImg(const char* pcTexture)
{
    if (pcTexture == nullptr)
        return false;
    delete m_pSelectImg;
    m_pSelectImg = new cSprite;
    m_pSelectImg->Init(nullptr, 0, 0, m_nItemWidth, m_nItemHeight, pcTexture, false, 1.0f, 1.0f, 1.0f);
    return true;
}

bool cGridListBox::SetMouseOverImg(const char* pcTexture)
{
    if (pcTexture == nullptr)
        return false;
    delete m_pMouseOverImg;
    m_pMouseOverImg = new cSprite;
    m_pMouseOverImg->Init(nullptr, 0, 0, m_nItemWidth, m_nItemHeight, pcTexture, false, 1.0f, 1.0f, 1.0f);
    return true;
}

// Switching selection off also drops the selected cell, without firing an event.
void cGridListBox::SetUseSelect(bool b)
{
    m_bUseSelect = b;
    if (!b)
        ReleaseSelect();
}

// Works out how many cells fit in one line, along x for directions 0 to 3 and along y for the
// others. A count above 1 is taken as chosen by the caller and kept. With room 200, margin 10,
// cells of 40 and gap 5, four cells need 185 and five need 230, so the result is 4.
void cGridListBox::CalcColumns()
{
    if (m_nColumns > 1 || m_nItemWidth + m_ptGap.x == 0 || m_nItemHeight + m_ptGap.y == 0) {
        m_nColumns = std::max(m_nColumns, 1);
        return;
    }
    const bool bLines = m_nDirection < 4;
    const int nMargin = bLines ? m_ptMargin.x : m_ptMargin.y;
    const int nCell = bLines ? m_nItemWidth : m_nItemHeight;
    const int nGap = bLines ? m_ptGap.x : m_ptGap.y;
    const int nRoom = bLines ? m_ptSize.x : m_ptSize.y;
    int k = 0;
    // The second bound ends the loop when a negative gap outweighs the cell size and the sum would
    // never pass the room.
    while (nMargin + (k + 1) * nCell + k * nGap <= nRoom && k < nRoom + 1)
        ++k;
    if (k > 0)
        m_nColumns = k;
    m_nColumns = std::max(m_nColumns, 1);
}

void cGridListBox::ResetColumns()
{
    // CalcColumns keeps any count above 1, so it has to be cleared first. CalcColumns brings it
    // back to at least 1.
    m_nColumns = 0;
    CalcColumns();
}

void cGridListBox::AddScrollBar(cScrollBar* pBar)
{
    // The grid's bar keeps its own height less 30, from 7 above the grid.
    if (!PlaceScrollBar(pBar, pBar != nullptr ? pBar->GetSize().y - 30 : 0, -7))
        return;
    if (m_nItemHeight > 0) {
        const bool bLines = m_nDirection < 4;
        const int nStep = bLines ? m_nItemHeight + m_ptGap.y : m_nItemWidth + m_ptGap.x;
        if (nStep != 0) {
            // Counts again along the scrolling axis, this time without the margin: a height of
            // 210, margin 10 and step 40 give 5 lines.
            m_nVisibleLines = bLines ? (m_ptSize.y - m_ptMargin.y) / nStep : (m_ptSize.x - m_ptMargin.x) / nStep;
            pBar->SetRenderCount(m_nVisibleLines);
        }
    }
    pBar->ResetDevice();
    UpdateScrollRange();
}

// --- cells ---

void cGridListBox::TakeSize(cGridListBoxItem* pItem)
{
    // The common size only grows. A 40x30 cell entering a 32x32 grid makes each cell 40x32. The
    // new cell is not in the list yet, so it gets its size separately at the end.
    if (pItem->m_nHeight > m_nItemHeight) {
        m_nItemHeight = pItem->m_nHeight;
        SetAllItemHeight(m_nItemHeight);
    }
    if (pItem->m_nWidth > m_nItemWidth) {
        m_nItemWidth = pItem->m_nWidth;
        SetAllItemWidth(m_nItemWidth);
    }
    pItem->m_nWidth = m_nItemWidth;
    pItem->m_nHeight = m_nItemHeight;
}

bool cGridListBox::AddItem(cGridListBoxItem* pItem)
{
    if (pItem == nullptr || Contains(pItem))
        return false;
    TakeSize(pItem);
    m_kItems.push_back(pItem);
    UpdateScrollRange();
    return true;
}

bool cGridListBox::InsertItem(int nIndex, cGridListBoxItem* pItem)
{
    // The grid deletes its cells, so a cell inserted twice would be deleted twice.
    if (pItem == nullptr || Contains(pItem))
        return false;
    TakeSize(pItem);
    // An index at or past the end also appends, and an appended cell keeps the id it came with.
    if (nIndex >= 0 && nIndex < GetItemCount()) {
        m_kItems.insert(std::next(m_kItems.begin(), nIndex), pItem);
        RenumberFrom(nIndex);
    } else {
        m_kItems.push_back(pItem);
    }
    UpdateScrollRange();
    return true;
}

// The list sort is stable, so order within the enabled and the disabled cells is kept: A on, B
// off, C on becomes A, C, B with ids 0, 1, 2. The selection is a pointer and stays on its cell.
void cGridListBox::SortEnableItem()
{
    m_kItems.sort([](const cGridListBoxItem* a, const cGridListBoxItem* b) { return a->m_bEnable && !b->m_bEnable; });
    RenumberFrom(0);
    UpdateScrollRange();
}

// Button elements get the new position too, because EVENT_BUTTON hands out the element and not its
// cell.
void cGridListBox::RenumberFrom(int nFirst)
{
    int nPos = 0;
    for (cGridListBoxItem* pItem : m_kItems) {
        if (nPos >= nFirst) {
            pItem->m_nID = nPos;
            if (pItem->GetItem() != nullptr)
                for (cString::sELEMENT* pElement : pItem->GetItem()->GetElements())
                    if (pElement->GetType() == cString::BUTTON)
                        static_cast<cString::sBUTTON*>(pElement)->m_nData = nPos;
        }
        ++nPos;
    }
}

void cGridListBox::SetEnableCount(int nCount)
{
    int nPos = 0;
    for (cGridListBoxItem* pItem : m_kItems)
        pItem->m_bEnable = nPos++ < nCount;
}

int cGridListBox::GetEnableCount() const
{
    return static_cast<int>(
        std::count_if(m_kItems.begin(), m_kItems.end(), [](const cGridListBoxItem* p) { return p->m_bEnable; }));
}

void cGridListBox::SetAllItemWidth(int nWidth)
{
    for (cGridListBoxItem* pItem : m_kItems)
        pItem->m_nWidth = nWidth;
}

void cGridListBox::SetAllItemHeight(int nHeight)
{
    for (cGridListBoxItem* pItem : m_kItems)
        pItem->m_nHeight = nHeight;
}

// --- selection ---

bool cGridListBox::SelectTarget(cGridListBoxItem* pItem, bool bFireEvent)
{
    // Fired before the m_bUseSelect test and whatever bFireEvent says, so a grid without selection
    // still reports the attempt.
    FireUIEvent(EVENT_SELECT_TRY, pItem);
    if (!m_bUseSelect)
        return true;
    if (pItem == m_pSelectedItem) {
        if (bFireEvent)
            FireUIEvent(EVENT_SELECT_SAME, pItem);
        return true;
    }
    if (m_pSelectedItem != nullptr)
        m_pSelectedItem->m_bSelected = false;
    pItem->m_bSelected = true;
    // Flag and pointer are both updated before the event, so a handler already sees the new
    // selection.
    m_pSelectedItem = pItem;
    if (bFireEvent)
        FireUIEvent(EVENT_SELECT_CHANGED, pItem);
    return true;
}

bool cGridListBox::SetSelectItem(cGridListBoxItem* pItem, bool bFireEvent)
{
    if (pItem == nullptr)
        return false;
    return SelectTarget(pItem, bFireEvent);
}

void cGridListBox::SetSelectIndex(int nIndex, bool bFireEvent)
{
    SetSelectItem(GetItemFormIndex(nIndex), bFireEvent);
}

void cGridListBox::ReleaseSelect()
{
    if (m_pSelectedItem != nullptr)
        m_pSelectedItem->m_bSelected = false;
    m_pSelectedItem = nullptr;
}

// With nothing selected it starts at the last cell, so five cells give 4. At the first cell the
// target is -1, no cell is found and the current id comes back. An empty grid returns -1.
int cGridListBox::SelectPrev()
{
    const int nCur = m_pSelectedItem != nullptr ? m_pSelectedItem->m_nID : GetItemCount() - 1;
    const int nTarget = m_pSelectedItem != nullptr ? nCur - 1 : nCur;
    cGridListBoxItem* pTarget = GetItemFormIndex(nTarget);
    if (pTarget == nullptr || pTarget == m_pSelectedItem)
        return nCur;
    SelectTarget(pTarget, true);
    return nTarget;
}

int cGridListBox::SelectNext()
{
    const int nCur = m_pSelectedItem != nullptr ? m_pSelectedItem->m_nID : 0;
    const int nTarget = m_pSelectedItem != nullptr ? nCur + 1 : nCur;
    cGridListBoxItem* pTarget = GetItemFormIndex(nTarget);
    if (pTarget == nullptr || pTarget == m_pSelectedItem)
        return nCur;
    SelectTarget(pTarget, true);
    return nTarget;
}

// An attached bar decides the first line, so the stored one is reset and 0 returned. Otherwise the
// result is the line count, rounded up: 10 cells in 4 columns make 3. A row out of range changes
// nothing but still gets that count.
int cGridListBox::SetCurRow(int nRow)
{
    if (m_pScrollBar != nullptr) {
        m_nFirstLine = 0;
        return 0;
    }
    const int nColumns = Columns();
    const int nLines = (GetItemCount() + nColumns - 1) / nColumns;
    if (nRow >= 0 && nRow < nLines)
        m_nFirstLine = nRow;
    return nLines;
}

// --- scrolling ---

float cGridListBox::GetTotalHeight() const
{
    float fTotal = static_cast<float>(m_ptMargin.y);
    int nPos = 0;
    // Only the first cell of each line adds height. Ten cells in 4 columns, 36 high with gap 4 and
    // margin 10, give 10 + 3 * 40 = 130.
    for (const cGridListBoxItem* pItem : m_kItems)
        if (nPos++ % Columns() == 0)
            fTotal += static_cast<float>(pItem->m_nHeight + m_ptGap.y);
    return fTotal;
}

void cGridListBox::UpdateScrollRange()
{
    if (m_pScrollBar == nullptr)
        return;
    // The range is in lines, since FirstLine reads the bar's position as a line number. Seven
    // enabled cells in 4 columns give 2.
    if (static_cast<float>(m_ptSize.y) < GetTotalHeight())
        m_pScrollBar->SetRange(0, (GetEnableCount() + Columns() - 1) / Columns());
    else
        m_pScrollBar->SetRange(0, 0);
}

// --- queries ---

cGridListBoxItem* cGridListBox::GetItemFromID(int nID) const
{
    for (cGridListBoxItem* pItem : m_kItems)
        if (pItem->m_nID == nID)
            return pItem;
    return nullptr;
}

int cGridListBox::GetItemID(const cGridListBoxItem* pItem) const
{
    // Membership is tested before the id is read, so a cell that is not in this grid gives -1.
    return pItem != nullptr && Contains(pItem) ? pItem->m_nID : -1;
}

// --- look ---

void cGridListBox::SetAlpha(float fAlpha)
{
    UI::SetRowListAlpha(fAlpha, m_pBackImg, m_pScrollBar, m_kItems);
}

void cGridListBox::ResetDevice()
{
    cWindow::ResetDevice();
    UI::ResetRowListDevice(m_pScrollBar, m_pBackImg, m_pSelectImg, m_pMouseOverImg, m_kItems);
}
