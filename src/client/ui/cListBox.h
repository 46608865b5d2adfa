#pragma once
// The vertical list control: a column of rows, each one rich-text line (cString) with an optional
// user-data record, an optional background, a select image on the chosen row and a mouse-over image on
// the row under the mouse, an attached scroll bar whose position is the first visible row, and the
// player's clicks reported through UI events:
//   3  a primary click changed the selection (click-only: a click on a row that is not the selected
//      one); argument the selected item (click-only: the clicked one)
//   4  the same without a change of selection
//   5  the secondary button went down on a shown row (that row)
//   6  the secondary button came up on the row where it went down (the selected item, maybe null)
//   7  the mouse rests on a shown row (that row, every frame)
// The list owns its rows, their lines and their user data.
// Files: cListBox.cpp (rows, selection, scroll range), cListBox_render.cpp (drawing, hit test, input).

#include "client/ui/cListRowItem.h"
#include "client/ui/cRowListBox.h"

#include <list>
#include <map>

class cStringList;

class cListBoxItem : public cListRowItem
{
public:
    // Draws the line from (x, y) when the row is shown and has one.
    virtual void Render(int x, int y);

    void Delete() { DeleteLine(); }  // line and user data

    bool IsDrawn() const { return m_bDrawn; }
    CsPoint GetFirstElementPos() const;  // (0, 0) without a line

    bool m_bFlag = false;  // the creator's
    bool m_bShow = true;
    bool m_bDrawn = false;
};

class cListBox : public cRowListBox<cListBoxItem>
{
public:
    enum eEVENT : int {
        EVENT_SELECT_CHANGED = 3,
        EVENT_SELECT_SAME = 4,
        EVENT_SECONDARY_DOWN = 5,
        EVENT_SECONDARY_UP = 6,
        EVENT_MOUSE_OVER = 7,
    };

    cListBox() = default;
    ~cListBox() override;  // Delete

    // --- cWindow's virtual operations ---
    int GetType() const override { return CT_LISTBOX; }
    void Delete() override;
    using cWindow::Init;
    void Render() override;
    void Update(float*) override {}
    void SetEnable(bool) override {}
    void OnMouseLeave() override;
    void ResetDevice() override;
    // --- its own ---
    virtual void SetAlpha(float fAlpha);
    // 1 when the list used the mouse; (x, y) is the cursor's screen point.
    virtual int Update_ForMouse(int x, int y);

    // --- building ---
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcTexture, bool bScale);
    void SetBackImg(const char* pcTexture, float fAlpha = 1.0f);
    void SetSelectImg(const char* pcTexture, float fAlpha = 1.0f);
    void SetMouseOverImg(const char* pcTexture, float fAlpha = 1.0f);
    void SetSelectControl(cWindow* pControl, bool bKeepSize);
    void SetMouseOverControl(cWindow* pControl, bool bKeepSize);
    void SetItemHeight(int nHeight) { m_nItemHeight = nHeight; }
    void SetItemOffset(int x, int y) { m_ptItemOffset = {x, y}; }
    void SetItemGap(int x, int y) { m_ptItemGap = {x, y}; }
    void SetHighlightBehind(bool b) { m_bHighlightBehind = b; }
    void SetShowHidden(bool b) { m_bShowHidden = b; }
    void SetClickOnly(bool b) { m_bClickOnly = b; }
    void SetSelectMark(bool b) { m_bSelectMark = b; }
    void AddScrollBar(cScrollBar* pBar);

    // --- rows ---
    // False for null or a row already in the list (the list would delete it twice).
    bool AddItem(cListBoxItem* pItem);
    bool AddItemNoResize(cListBoxItem* pItem, int nShrink);
    // Takes every line of the list (which is left empty), in order, each line a new row.
    void AddLines(cStringList& kLines);
    // Before the row at index; a negative index or one past the rows appends.
    bool InsertItem(int nIndex, cListBoxItem* pItem);
    void RemoveItem(cListBoxItem* pItem);
    void RemoveItemAt(int nIndex);
    void SetAllItemHeight(int nHeight);
    void SetShowAll(bool bShow);
    void SetShowItem(bool bShow, int nIndex, bool bUpdate);
    void SetShowItems(const std::map<int, bool>& kShow);

    // --- selection ---
    bool SetSelect(cListBoxItem* pItem);  // false when it already is the selected one
    void SetSelectIndex(int nIndex, bool bFireEvent);
    void SetSelectItem(cListBoxItem* pItem, bool bFireEvent);
    void ReleaseSelect();
    void ReleaseSelectItem(cListBoxItem* pItem);
    void ReleaseSelectIndex(int nIndex);
    int SelectPrev();
    int SelectNext();
    void EnsureSelectVisible();

    // --- scrolling ---
    void UpdateScrollRange() override;
    void SetScrollEnd();
    void SetScrollRenderCount(int nCount);

    // --- queries ---
    int GetItemIndex(const cListBoxItem* pItem) const;
    int GetSelectIndex() const { return GetItemIndex(m_pSelectedItem); }
    float GetTotalHeight() const;
    int GetItemHeight() const { return m_nItemHeight; }
    cSprite* GetBackImg() const { return m_pBackImg; }
    cWindow* GetSelectImg() const { return m_pSelectImg; }
    cWindow* GetMouseOverImg() const { return m_pMouseOverImg; }
    const std::list<cListBoxItem*>& GetItems() const { return m_kItems; }
    // x relative to the list; y inside the item's band (0 outside the list, before the offset or on
    // another row).
    CsPoint GetItemLocalPos(int nScreenX, int nScreenY, const cListBoxItem* pItem) const;
    // The row at a point relative to the list, null when none.
    cListBoxItem* HitTest(const CsPoint& kLocal) const;

protected:
    bool IsShown(const cListBoxItem* pItem) const { return m_bShowHidden || pItem->m_bShow; }
    void TakeHeight(cListBoxItem* pItem);  // the common-height rule of AddItem
    void FireSelect(bool bChanged);
    void RenderImage(cWindow* pImage, int x, int y);
    void ForgetRow(const cListBoxItem* pItem);

    cWindow* m_pSelectImg = nullptr;         // owned
    cWindow* m_pMouseOverImg = nullptr;      // owned
    int m_nItemHeight = 0;
    CsPoint m_ptItemOffset;
    CsPoint m_ptItemGap;
    bool m_bHighlightBehind = true;
    bool m_bShowHidden = false;
    bool m_bClickOnly = false;
    bool m_bSelectMark = false;
};
