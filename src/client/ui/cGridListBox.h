#pragma once
// The grid list control: cells of one common size laid out in lines, filled in one of eight directions
// from one of four corners (icon grids: special inventories, reward and shop panels, card boards). It
// highlights the selected cell and the cell under the mouse, scrolls line by line with an attached
// scroll bar and reports through UI events:
//   3  the selection changed (the new selected cell)      4  a select hit the selected cell
//   5  every select attempt, before any change            6  secondary release on the pressed cell
//   7  primary press on an enabled cell                   8  primary release over the grid (cell or null)
//   9  the mouse rests (or moves held, when asked) over the grid (cell or null)
//   10 a click on a visible button element inside the pressed cell (the element)
//   12 the mouse is away from the grid or over its scroll bar (null)
// A cell's id is its position: creators number cells in the order they add them, inserting and sorting
// renumber. Every look-up by id or position is checked against the cell count.
// Directions: 0/1 left to right (down/up), 2/3 right to left (down/up), 4/5 top to bottom (right/left),
// 6/7 bottom to top (right/left). Anchors: 0 top-right, 1 bottom-right, 2 top-left, 3 bottom-left.
// Files: cGridListBox.cpp (cells, selection, columns, scrolling), cGridListBox_render.cpp (placing,
// drawing, hit test, input).

#include "client/ui/cListRowItem.h"
#include "client/ui/cRowListBox.h"
#include "client/ui/cString.h"

#include <functional>
#include <list>

class cGridListBoxItem : public cListRowItem
{
public:
    cGridListBoxItem(int nID, int nWidth, int nHeight, int nReserved = 0);

    // Remembers the point and draws the line there.
    virtual void Render(int x, int y);

    bool IsEnable() const { return m_bEnable; }
    CsPoint GetDrawnPos() const { return m_ptDrawn; }

    int m_nWidth;  // SetItem keeps it
    bool m_bEnable = true;

protected:
    CsPoint m_ptDrawn;
};

class cGridListBox : public cRowListBox<cGridListBoxItem>
{
public:
    enum eEVENT : int {
        EVENT_SELECT_CHANGED = 3,
        EVENT_SELECT_SAME = 4,
        EVENT_SELECT_TRY = 5,
        EVENT_SECONDARY_UP = 6,
        EVENT_PRESS = 7,
        EVENT_RELEASE = 8,
        EVENT_MOUSE_OVER = 9,
        EVENT_BUTTON = 10,
        EVENT_MOUSE_AWAY = 12,
    };
    enum eANCHOR : int { ANCHOR_TOP_RIGHT = 0, ANCHOR_BOTTOM_RIGHT = 1, ANCHOR_TOP_LEFT = 2, ANCHOR_BOTTOM_LEFT = 3 };

    cGridListBox() = default;
    ~cGridListBox() override;  // Delete

    // --- cWindow's virtual operations ---
    int GetType() const override { return CT_LISTBOX; }
    void Delete() override;
    using cWindow::Init;
    void Render() override;
    void Update(float*) override {}
    void SetEnable(bool) override {}
    void ResetDevice() override;
    // --- its own ---
    virtual void SetAlpha(float fAlpha);
    virtual int Update_ForMouse(int x, int y);

    // --- building ---
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nGapX, int nGapY, int nItemWidth,
              int nItemHeight, int nDirection, int nAnchor, const char* pcTexture, bool bScale, int nColumns);
    using cRowListBox::SetBackImg;
    bool SetSelectImg(const char* pcTexture);
    bool SetMouseOverImg(const char* pcTexture);
    void SetHighlightBehind(bool b) { m_bHighlightBehind = b; }
    void SetUseMouseOver(bool b) { m_bMouseOverWhileHeld = b; }
    void SetUseSelect(bool b);
    void SetMargin(int x, int y) { m_ptMargin = {x, y}; }
    void CalcColumns();
    void ResetColumns();
    void AddScrollBar(cScrollBar* pBar);

    // --- cells ---
    bool AddItem(cGridListBoxItem* pItem);  // false for null or a cell already in the grid
    bool InsertItem(int nIndex, cGridListBoxItem* pItem);  // a negative index appends
    void SortEnableItem();
    void RenumberFrom(int nFirst);
    void SetEnableCount(int nCount);
    int GetEnableCount() const;
    void SetAllItemWidth(int nWidth);
    void SetAllItemHeight(int nHeight);

    // --- selection ---
    bool SetSelectItem(cGridListBoxItem* pItem, bool bFireEvent);
    void SetSelectIndex(int nIndex, bool bFireEvent);
    void ReleaseSelect();
    int SelectPrev();
    int SelectNext();
    int SetCurRow(int nRow);

    // --- scrolling ---
    void UpdateScrollRange() override;
    float GetTotalHeight() const;

    // --- queries ---
    const std::list<cGridListBoxItem*>& GetItemList() const { return m_kItems; }
    cGridListBoxItem* GetItemFromID(int nID) const;
    int GetItemID(const cGridListBoxItem* pItem) const;
    int GetColumns() const { return m_nColumns; }
    int GetVisibleLines() const { return m_nVisibleLines; }
    int GetItemWidth() const { return m_nItemWidth; }
    int GetItemHeight() const { return m_nItemHeight; }
    // The cell at a point relative to the grid, null when none.
    cGridListBoxItem* HitTest(const CsPoint& kLocal) const;

protected:
    // Walks the cells from the first visible line, placing them from the origin (the grid's corner);
    // the visitor answers false to stop. bByID breaks lines at the cells' ids instead of positions.
    void Walk(const CsPoint& kOrigin, bool bByID,
              const std::function<bool(cGridListBoxItem*, const CsPoint&, bool, bool)>& kVisit) const;
    int FirstLine() const;
    int Columns() const { return m_nColumns > 0 ? m_nColumns : 1; }
    void TakeSize(cGridListBoxItem* pItem);
    void MouseLeave();
    int MouseOverStep(cGridListBoxItem* pHit);
    bool SelectTarget(cGridListBoxItem* pItem, bool bFireEvent);
    void RenderImage(cSprite* pImage, int x, int y);

    cSprite* m_pSelectImg = nullptr;        // owned
    cSprite* m_pMouseOverImg = nullptr;     // owned
    int m_nItemWidth = 0;
    int m_nItemHeight = 0;
    int m_nColumns = 1;
    int m_nVisibleLines = 0;
    int m_nFirstLine = 0;
    CsPoint m_ptGap;
    bool m_bHighlightBehind = true;
    int m_nDirection = 0;
    int m_nAnchor = ANCHOR_TOP_LEFT;
    CsPoint m_ptMargin;
    bool m_bMouseOverWhileHeld = false;
    bool m_bUseSelect = true;
};
