#pragma once
// The tree control: root nodes, each with child nodes shown indented below it while it is open. Every
// node shows one rich-text line and may carry two toggle buttons (one drawn while closed, one while
// open) and a user-data record. Clicking a node with children opens or closes it, clicking a leaf
// selects it. Rows (the roots and, in pre-order, the children of open nodes) scroll one by one with an
// attached scroll bar. Events:
//   1  a click hit a visible button element of the node's line (the element)
//   2  a click selected a leaf that was not selected (the node)
//   5  every completed click on a node, after opening or closing it (the node)
//   7  the mouse moved onto another node (the node)
//   8  the mouse left the nodes (null)
// Nodes belong to their parent node or to the tree.
// Files: cTreeBox.cpp (nodes, building, clicks), cTreeBox_render.cpp (drawing, hit test, input).

#include "client/ui/cListRowItem.h"
#include "client/ui/cRowListBox.h"

#include <functional>
#include <list>
#include <string>

class cButton;

class cTreeBoxItem : public cListRowItem
{
public:
    cTreeBoxItem() = default;
    cTreeBoxItem(int nID, bool bNoSelect) : m_bNoSelect(bNoSelect) { m_nID = nID; }
    ~cTreeBoxItem() override;  // buttons and every descendant, then the line and user data

    // The line at (x, y), then the toggle button of the current state at (x, y) + its offset.
    virtual void Render(int x, int y);

    void SetButton1(cButton* pButton, int x, int y);  // shown while closed
    void SetButton2(cButton* pButton, int x, int y);  // shown while open
    void AddChildItem(cTreeBoxItem* pChild) { m_kChildren.push_back(pChild); }
    void SetOpen(bool bOpen);  // only a node with children opens
    std::wstring GetText() const;  // the first text element's, empty without one
    void GetAllChild(std::list<cTreeBoxItem*>& kOut) const;  // every descendant in pre-order

    cButton* GetToggleButton() const { return m_bOpen ? m_pOpenButton : m_pClosedButton; }
    cButton* GetButton1() const { return m_pClosedButton; }
    cButton* GetButton2() const { return m_pOpenButton; }
    const std::list<cTreeBoxItem*>& GetChildren() const { return m_kChildren; }
    bool HasChildren() const { return !m_kChildren.empty(); }
    bool IsOpen() const { return m_bOpen; }

    bool m_bNoSelect = false;
    bool m_bOpen = false;

protected:
    cButton* m_pClosedButton = nullptr;   // owned
    cButton* m_pOpenButton = nullptr;     // owned
    std::list<cTreeBoxItem*> m_kChildren; // owned
    CsPoint m_ptClosedOffset;
    CsPoint m_ptOpenOffset;
};

class cTreeBox : public cRowListBox<cTreeBoxItem>
{
public:
    enum eEVENT : int {
        EVENT_BUTTON = 1,
        EVENT_SELECT = 2,
        EVENT_CLICK = 5,
        EVENT_MOUSE_OVER = 7,
        EVENT_MOUSE_AWAY = 8,
    };

    cTreeBox() = default;
    ~cTreeBox() override;  // Delete

    // --- cWindow's virtual operations ---
    int GetType() const override { return CT_TREEBOX; }
    void Delete() override;
    using cWindow::Init;
    void Render() override;
    void Update(float*) override {}
    void SetEnable(bool) override {}
    void OnMouseLeave() override;
    void ResetDevice() override;
    // --- its own ---
    virtual void SetAlpha(float fAlpha);
    virtual int Update_ForMouse(int x, int y);

    // --- building ---
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcTexture, bool bScale);
    void SetChildOffset(int x, int y) { m_ptChildOffset = {x, y}; }
    void SetItemGap(int x, int y) { m_ptItemGap = {x, y}; }
    void SetItemOffset(int x, int y) { m_ptItemOffset = {x, y}; }
    void SetRowHeight(int nHeight) { m_nRowHeight = nHeight; }
    void SetSingleOpen(bool b) { m_bSingleOpen = b; }
    void AddScrollBar(cScrollBar* pBar);

    // --- nodes ---
    bool AddItem(cTreeBoxItem* pRoot);  // false for null or a node that already is a root
    int GetRootIndex(const cTreeBoxItem* pNode) const;
    void CloseAllRoot();
    // Marks child nChild of root nRoot and unmarks every other child; indices outside mark none.
    void SetSelectChild(int nRoot, int nChild);
    void GetAllItem(std::list<cTreeBoxItem*>& kOut) const;
    bool Click(cTreeBoxItem* pNode);

    // --- scrolling ---
    void UpdateScrollRange() override;
    int GetRowCount() const;

    // --- queries ---
    const std::list<cTreeBoxItem*>& GetRoots() const { return m_kItems; }
    // The node at a point relative to the tree, null when none.
    cTreeBoxItem* HitTest(const CsPoint& kLocal) const;

protected:
    // Every row in pre-order with its level; the visitor answers false to stop the walk.
    bool WalkRows(const std::function<bool(cTreeBoxItem*, int)>& kVisit) const;
    void LeaveNode(cTreeBoxItem* pNode);

    // m_kItems holds the roots.
    CsPoint m_ptChildOffset;
    CsPoint m_ptItemGap;
    CsPoint m_ptItemOffset;
    int m_nRowHeight = 22;
    bool m_bFlag = true;  // kept for the creators; the tree does not read it
    bool m_bSingleOpen = false;
};
