#pragma once
// The drop-down list: a push button (the head) showing the selected item, which opens a nine-part frame
// listing every item as a rich-text line. Hovering highlights a line, a click on a line selects it,
// closes the list and fires UI event 3 (argument: a pointer to the selected index). With the two-item
// toggle and exactly two items, a click on the head flips between them instead of opening the list.
//
// Each line carries its data value (tag 0) and its index (tag 1). The list owns its lines.
// Update_ForMouse answers a data value or one of these codes (a data value may equal a code: callers
// that care read GetCurSel or event 3):

#include "client/ui/cButton.h"
#include "client/ui/cStringList.h"

class cPopUp;
class cSprite;
class cString;

class cComboBox : public cButton
{
public:
    static constexpr int MOUSE_NONE = -1;       // nothing happened
    static constexpr int MOUSE_SAME_LINE = -2;  // a click on the selected line: closed, no event
    static constexpr int MOUSE_TOGGLED = -3;    // the head opened or closed the list
    static constexpr int MOUSE_OVER = -4;       // the cursor is over the head or the open list

    cComboBox() = default;
    ~cComboBox() override;  // Delete

    // --- virtual operations of the bases ---
    int GetType() const override { return CT_COMBOBOX; }
    void Delete() override;  // the button's, then the frame, the highlight and every line
    void Render() override;
    void Update(float* pfElapsed) override;  // clears the hover flag
    void ResetDevice() override;             // the button's, the lines', the highlight's, the frame's
    void RenderAt(int x, int y) override;    // moves the box there, then Render
    void SetAlpha(float a) override;         // the head's, the lines', the highlight's, the frame's
    int Update_ForMouse() override;

    // --- building ---
    // Style 0 or 1 picks the head texture (other styles draw no head and no highlight); the frame is the
    // small or the large nine-part set; fit width gives every line the widest line's width.
    void Init(cWindow* pParent, int nStyle, int x, int y, int nWidth, int nHeight, int nItemFontSize, int nAlign,
              bool bSmallFrame, bool bToggle, bool bScale, bool bFitWidth = false);
    void AddItem(const wchar_t* pText, int nValue, float r = 0.98f, float g = 0.98f, float b = 0.98f);
    void AddItem(const char* pcText, int nValue, float r = 0.98f, float g = 0.98f, float b = 0.98f);
    void AddItemString(cString* pLine, int nValue);  // the list takes the line
    void ClearItems();                               // the frame keeps its size
    void ChangePopUp(const char* pcSetName);
    void ChangeTexture(const char* pcFile, int nCellWidth, int nCellHeight)
    {
        cButton::ChangeTexture(pcFile, nCellWidth, nCellHeight);
    }

    // --- selection ---
    bool SetCurSel(int nIndex, bool bFire = true);
    bool SetCurSelData(int nValue);
    int GetCurSel() const { return m_nCurSel; }
    int GetCurSelData() const;  // -1 without a current item
    cString* GetCurItem() const { return m_pCurItem; }
    bool HasCurItem() const { return m_pCurItem != nullptr; }
    int GetItemData(int nIndex) const;  // the index clamped into the list; -1 for an empty list
    int GetItemCount() const { return m_kItems.GetSize(); }
    bool IsOpen() const { return m_bOpen; }

    cPopUp* GetPopUp() const { return m_pPopUp; }
    cSprite* GetHighlight() const { return m_pHighlight; }
    const cStringList& GetItems() const { return m_kItems; }
    bool IsHover() const { return m_bHover; }
    CsPoint GetHoverPoint() const { return m_ptHover; }

private:
    void AppendLine(cString* pLine, int nValue);
    void SelectLine(int nIndex);
    int LineX(int nBaseX) const;  // the x of an aligned draw from a left edge

    cPopUp* m_pPopUp = nullptr;       // owned
    cSprite* m_pHighlight = nullptr;  // owned
    CsPoint m_ptPopUpOffset;
    CsPoint m_ptHover;
    bool m_bOpen = false;
    bool m_bHover = false;
    cStringList m_kItems;
    int m_nItemFontSize = 9;
    int m_nAlign = 0;
    int m_nCurSel = -1;
    cString* m_pCurItem = nullptr;  // a line of the list
    int m_nTextOffsetY = 0;
    bool m_bToggle = false;
    bool m_bFitWidth = false;
};
