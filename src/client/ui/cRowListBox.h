#pragma once
// What the row-list controls (list box, grid list box, tree box) are alike: rows they own in a list,
// the selected row, the row under the mouse and the pressed row, a background over the whole control
// and an attached scroll bar at its right edge whose position is the first visible row (line), and
// the start of their mouse pass. The rows are cListRowItem kinds.

#include "client/ui/CCursor.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cWindow.h"

#include <algorithm>
#include <iterator>
#include <list>

template <typename Item>
class cRowListBox : public cWindow
{
public:
    // The scroll bar's range from the rows; nothing without a bar.
    virtual void UpdateScrollRange() = 0;

    // Forgets the selected, mouse-over and pressed rows, deletes every row, updates the range.
    void RemoveAllItem()
    {
        m_pSelectedItem = nullptr;
        m_pMouseOverItem = nullptr;
        m_pPressedItem = nullptr;
        for (Item* pItem : m_kItems)
            delete pItem;
        m_kItems.clear();
        UpdateScrollRange();
    }

    Item* GetItemFormIndex(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetItemCount())
            return nullptr;
        return *std::next(m_kItems.begin(), nIndex);
    }
    int GetItemCount() const { return static_cast<int>(m_kItems.size()); }
    Item* GetSelectedItem() const { return m_pSelectedItem; }
    Item* GetMouseOverItem() const { return m_pMouseOverItem; }
    Item* GetPressedItem() const { return m_pPressedItem; }
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }

protected:
    bool Contains(const Item* pItem) const
    {
        return std::find(m_kItems.begin(), m_kItems.end(), pItem) != m_kItems.end();
    }
    // The scroll bar's position, 0 without a bar.
    int FirstRow() const { return m_pScrollBar != nullptr ? m_pScrollBar->GetCurPos() : 0; }

    // A background over the whole control; a null texture keeps the one there is.
    void SetBackImg(const char* pcTexture)
    {
        if (pcTexture == nullptr)
            return;
        delete m_pBackImg;
        m_pBackImg = new cSprite;
        m_pBackImg->Init(this, 0, 0, m_ptSize.x, m_ptSize.y, pcTexture, false, 1.0f, 1.0f, 1.0f);
    }

    // Replaces the scroll bar (the old one is deleted): the control's child at its right edge, nHeight
    // tall from nTop. False for null (no bar now); the caller sets the bar's rows and the range.
    bool PlaceScrollBar(cScrollBar* pBar, int nHeight, int nTop)
    {
        delete m_pScrollBar;
        m_pScrollBar = pBar;
        if (pBar == nullptr)
            return false;
        pBar->SetParent(this);
        const int nBarWidth = pBar->GetSize().x;
        pBar->ReSize(nBarWidth, nHeight, 0, 0, nBarWidth, nHeight);
        pBar->SetPos(m_ptSize.x - nBarWidth, nTop);
        return true;
    }

    // Deletes the scroll bar, the background and the rows.
    void DeleteParts()
    {
        delete m_pScrollBar;
        m_pScrollBar = nullptr;
        delete m_pBackImg;
        m_pBackImg = nullptr;
        RemoveAllItem();
    }

    // The start of the mouse pass: hidden, the point outside the control (after `leave`) or taken by
    // the scroll bar (after `leave`; the wheel scrolls from anywhere over the control, not only over
    // the bar) end the pass with its answer; -1 goes on to the rows. bBarNeedsCursor: the bar's part
    // only while there is a cursor.
    template <typename Leave>
    int StartMousePass(int x, int y, bool bBarNeedsCursor, Leave leave)
    {
        if (!m_bVisible)
            return 0;
        if (!IsInside({x, y})) {
            leave();
            return 0;
        }
        if (m_pScrollBar != nullptr && (!bBarNeedsCursor || g_pCursor != nullptr) &&
            m_pScrollBar->UpdateForOwner(x, y)) {
            leave();
            return 1;
        }
        return -1;
    }

    cScrollBar* m_pScrollBar = nullptr;  // owned
    cSprite* m_pBackImg = nullptr;       // owned
    std::list<Item*> m_kItems;           // owned
    Item* m_pSelectedItem = nullptr;
    Item* m_pMouseOverItem = nullptr;
    Item* m_pPressedItem = nullptr;
};
