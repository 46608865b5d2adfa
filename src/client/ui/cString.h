#pragma once
// One line of rich text: a left-to-right row of elements (texts, sprites, icons, image cells, check
// boxes, invisible data strings, buttons, progress bars). The line keeps its width (the elements'
// widths plus their horizontal offsets) and height (the tallest element), draws its elements from a
// starting point, forwards colour, alpha, enable and the mouse to them and finds the element under a
// point. Offsets move an element inside its own slot only; they never push the following elements.
//
// Elements are recycled: every element type has one pool (cBlockPool), created at start-up
// (CreateElementPools) and kept until teardown; clearing a line gives its elements back. Controls held
// by check box, button and progress elements belong to the element and die when it is cleared; sprites
// and images belong to their creator unless SetDeleteControl (1) handed them over.
//
// Icon elements keep their size, place and hit rectangle; they draw nothing until the icon renderer
// exists. Money elements are not pooled: each owns a money display made for it by the windows above
// (UI::IRichTextHost::CreateMoneyDisplay) and is deleted with it.
//
// Files: cString.cpp (the line), cString_elements.cpp (the element types), cString_pools.cpp (pools).

#include "client/shell/cBlockPool.h"
#include "client/ui/UITypes.h"
#include "client/ui/cText.h"
#include "engine/system/NiMemObject.h"

#include <climits>
#include <cstdint>
#include <list>
#include <vector>

class cButton;
class cCheckBox;
class CUSTOMDATA;
namespace UI {
struct sMONEY_DISPLAY;
}
class cImage;
class cProgressBar;
class cSprite;
class NiStencilProperty;

class cString final : public NiMemObject
{
public:
    enum eELEMENT_TYPE : int {
        TEXT = 0,
        SPRITE = 1,
        ICON = 2,
        IMAGE = 3,
        CHECKBOX = 4,
        MONEYIF = 5,
        DATA_STR = 6,
        BUTTON = 7,
        PROGRESS = 8,
    };
    static constexpr int NO_TAG = INT_MAX;
    static constexpr int TAG_COUNT = 4;

    struct sELEMENT : public NiMemObject
    {
        sELEMENT() = default;
        sELEMENT(const sELEMENT&) = delete;
        sELEMENT& operator=(const sELEMENT&) = delete;

        // --- the virtual operations, in slot order ---
        virtual ~sELEMENT() = default;
        virtual int GetType() const = 0;
        virtual void Delete() = 0;  // clears the element for reuse
        virtual void Render(int x, int y) = 0;
        virtual void RenderClip(int x, int y) { Render(x, y); }
        virtual void SetAlpha(float fAlpha) = 0;
        virtual void SetColor(float, float, float) {}
        virtual void ResetDevice() {}
        // Stores the flag. Enabling sets the colour to black (0, 0, 0): callers wanting another colour
        // set it afterwards. Disabling greys (189 / 255) unless nGrey is 0 or INT_MAX.
        virtual void SetEnable(bool bEnable, int nGrey);
        virtual void OnMouseOver() {}
        virtual void OnMouseLeave() {}
        virtual void OnMouseDown() {}
        virtual void OnMouseUp() {}
        virtual void OnMousePressed() {}
        virtual void SetVisible(bool) {}
        virtual void SetOverLook(bool) {}
        virtual CsPoint GetPos() const { return {}; }
        virtual CsRect GetRect() const { return {}; }
        virtual bool IsEnable() const { return m_bEnable != 0; }
        virtual void SetDeleteControl(int nFlag) { m_nDeleteControl = nFlag; }

        uint8_t m_bEnable = 1;
        int m_nWidth = 0;
        int m_nHeight = 0;
        int m_nDeleteControl = 0;
    };

    struct sTEXT : public sELEMENT
    {
        int GetType() const override { return TEXT; }
        void Delete() override;
        void Render(int x, int y) override;
        void RenderClip(int x, int y) override;
        void SetAlpha(float fAlpha) override;
        void SetColor(float r, float g, float b) override;
        void ResetDevice() override;
        void SetVisible(bool bVisible) override;

        // Change the string (one line / wrapped); the element's and the line's sizes stay.
        void SetText(const wchar_t* pText);
        void SetTextWidth(const wchar_t* pText, int nWidth);

        cText m_kText;
        int m_nOffsetX = 0;
        int m_nOffsetY = 0;
    };

    struct sSPRITE : public sELEMENT
    {
        int GetType() const override { return SPRITE; }
        void Delete() override;
        void Render(int x, int y) override;
        void SetAlpha(float fAlpha) override;
        void SetColor(float r, float g, float b) override;
        void ResetDevice() override;
        void SetVisible(bool bVisible) override;
        CsPoint GetPos() const override { return m_ptLast; }
        CsRect GetRect() const override;

        uint8_t m_bSized = 0;
        int m_nOffsetX = 0;
        int m_nOffsetY = 0;
        CsPoint m_ptLast;
        cSprite* m_pControl = nullptr;
    };

    struct sICON : public sELEMENT
    {
        int GetType() const override { return ICON; }
        void Delete() override;
        void Render(int x, int y) override;
        void SetAlpha(float fAlpha) override { m_fAlpha = fAlpha; }  // kept; the drawing ignores it
        void SetVisible(bool bVisible) override { m_bVisible = bVisible ? 1 : 0; }
        CsPoint GetPos() const override { return m_ptLast; }
        CsRect GetRect() const override;

        // Kind 1-5 and 7-10 an item (id = index, count = sub index, flag byte = extra), 6 also an item but
        // for cells 21-26 of sheet 6, 14 a partner slot, 21 an evolution icon, 22 a type icon (group =
        // index), 101 a talk icon, 400 a centred number of style 4; any other kind a cell of sheet kind.
        void SetIcon(int nKind, int nIndex, int nSubIndex, int nExtra);

        uint8_t m_bVisible = 1;
        int m_nKind = 0;
        int m_nIndex = 0;
        int m_nSubIndex = 0;
        int m_nExtra = 0;
        float m_fAlpha = 1.0f;
        int m_nOffsetX = 0;
        int m_nOffsetY = 0;
        int m_nDrawWidth = 0;
        int m_nDrawHeight = 0;
        CsPoint m_ptLast;
        CsRect m_rcScreen;  // the rectangle the icon renderer last drew an item picture in

    private:
        void RenderItemPicture();
    };

    struct sIMAGE : public sELEMENT
    {
        int GetType() const override { return IMAGE; }
        void Delete() override;
        void Render(int x, int y) override;
        void SetAlpha(float fAlpha) override;
        void SetColor(float r, float g, float b) override;
        void ResetDevice() override;
        void SetVisible(bool bVisible) override;
        CsPoint GetPos() const override;
        CsRect GetRect() const override;

        int m_nDrawWidth = 0;  // (0, 0): the image's own size
        int m_nDrawHeight = 0;
        int m_nOffsetX = 0;
        int m_nOffsetY = 0;
        cImage* m_pImage = nullptr;
        int m_nCell = 0;
    };

    // An element that carries a control of its own: the device reset, visibility, mouse hooks, place and
    // rectangle go to that control (nothing without one).
    struct sCONTROL : public sELEMENT
    {
        void ResetDevice() override;
        void SetVisible(bool bVisible) override;
        void OnMouseOver() override;
        void OnMouseLeave() override;
        void OnMouseDown() override;
        void OnMouseUp() override;
        void OnMousePressed() override;
        CsPoint GetPos() const override;
        CsRect GetRect() const override;

    protected:
        virtual cWindow* Control() const = 0;
    };

    struct sCHECKBOX : public sCONTROL
    {
        int GetType() const override { return CHECKBOX; }
        void Delete() override;
        void Render(int x, int y) override;
        void SetAlpha(float fAlpha) override;

        int m_nOffsetX = 0;
        int m_nOffsetY = 0;
        cCheckBox* m_pCheckBox = nullptr;  // owned

    protected:
        cWindow* Control() const override;
    };

    // A money display (the windows' money widget, seen here as a control). Its colour is fixed when the
    // display builds its line, which an element's display never rebuilds, so SetColor changes nothing.
    struct sMONEYIF : public sCONTROL
    {
        ~sMONEYIF() override;  // deletes the display
        int GetType() const override { return MONEYIF; }
        void Delete() override;
        void Render(int x, int y) override;
        void SetAlpha(float) override {}

        int m_nOffsetX = 0;
        int m_nOffsetY = 0;
        cWindow* m_pDisplay = nullptr;  // owned

    protected:
        cWindow* Control() const override { return m_pDisplay; }
    };

    struct sDATA_STR : public sELEMENT
    {
        static constexpr int TEXT_SIZE = 64;  // with the terminator

        int GetType() const override { return DATA_STR; }
        void Delete() override { m_bEnable = 1; }
        void Render(int, int) override {}
        void SetAlpha(float) override {}

        int m_nValue = 0;
        wchar_t m_szText[TEXT_SIZE] = {};
    };

    struct sBUTTON : public sCONTROL
    {
        int GetType() const override { return BUTTON; }
        void Delete() override;
        void Render(int x, int y) override;
        void SetAlpha(float fAlpha) override;
        void SetColor(float r, float g, float b) override;
        void SetOverLook(bool bOverLook) override;

        int m_nOffsetX = 0;
        int m_nOffsetY = 0;
        cButton* m_pButton = nullptr;  // owned
        int m_nData = 0;
        int m_nLabelOffsetX = 0;
        int m_nLabelOffsetY = 0;

    protected:
        cWindow* Control() const override;
    };

    struct sPROGRESS : public sCONTROL
    {
        int GetType() const override { return PROGRESS; }
        void Delete() override;
        void Render(int x, int y) override;
        void SetAlpha(float fAlpha) override;
        void SetColor(float r, float g, float b) override;

        uint8_t m_bSized = 0;
        int m_nOffsetX = 0;
        int m_nOffsetY = 0;
        cProgressBar* m_pProgress = nullptr;  // owned

    protected:
        cWindow* Control() const override;
    };

    // --- the element pools (global initialisation and teardown) ---
    // First blocks: text 16, sprite 8, every other type 4. Creating twice keeps the existing pools.
    static void CreateElementPools();
    static void DestroyElementPools();

    cString();
    // --- the virtual operations, in slot order; each forwards to every element in order ---
    virtual void OnMouseOver();
    virtual void OnMouseLeave();
    virtual void OnMouseDown();
    virtual void OnMouseUp();
    virtual void OnMousePressed();
    virtual void SetOverLook(bool bOverLook);
    ~cString();  // Delete; not virtual: the class is final

    cString(const cString&) = delete;
    cString& operator=(const cString&) = delete;

    // Every element cleared and given back to its pool; size (0, 0), tags INT_MAX, no owner data.
    void Delete();

    // --- building; each appends and answers the element ---
    sTEXT* AddText(const cText::sTEXTINFO* pInfo, int nOffsetX = 0, int nOffsetY = 0);
    sTEXT* AddTextStencil(NiStencilProperty* pStencil, const cText::sTEXTINFO* pInfo, int nOffsetX = 0,
                          int nOffsetY = 0);
    sTEXT* AddTextPlain(const cText::sTEXTINFO* pInfo);  // offsets as the element's last clearing left them
    // A one-space text; then the FIRST element of the line is widened by n.
    void AddBlank(int n);
    void TailAddSizeX(int n);  // the last element widened by n (AddBlank on an empty line)
    sSPRITE* AddSprite(cSprite* pControl, int nOffsetX = 0, int nOffsetY = 0, int nWidth = 0, int nHeight = 0);
    sPROGRESS* AddProgress(cProgressBar* pControl, int nOffsetX = 0, int nOffsetY = 0, int nWidth = 0,
                           int nHeight = 0);
    sICON* AddIcon(int nWidth, int nHeight, int nKind, int nIndex, int nSubIndex = 0, int nOffsetX = 0,
                   int nOffsetY = 0);
    // As AddIcon, keeping the last drawn position the element had.
    sICON* AddIconKeepPos(int nWidth, int nHeight, int nKind, int nIndex, int nSubIndex = 0, int nOffsetX = 0,
                          int nOffsetY = 0);
    sIMAGE* InsertImage(cImage* pImage, int nCell, int nOffsetX = 0, int nOffsetY = 0, int nDrawWidth = 0,
                        int nDrawHeight = 0);
    sCHECKBOX* AddCheckBox(const char* pcTexture, bool bChecked, int nCellWidth, int nCellHeight, int nWidth,
                           int nHeight, int nOffsetX = 0, int nOffsetY = 0);
    // A money element showing the amount (in bits) in display kind 0-3 with the colour, alignment, point
    // size and box flag; the display takes the user data. Kind 3 shows the icon of nIconItem after the
    // total (the event icon for 0). The line widens by the display's width plus the offset. Null (nothing
    // appended) when no money display can be made.
    sMONEYIF* AddMoneyIF(int nKind, int64_t nAmount, float r, float g, float b, int nAlign, int nPointSize,
                         int nOffsetX, int nOffsetY, uint8_t bBox, CUSTOMDATA* pUserData, int nIconItem = 0);
    // A currency display under the exchange key at offset (115, 35) holding the first four parts as its
    // counters; every position whose part or item is not 0 sets display part position + 1 with that item
    // and widens the line by the display's width at that point plus 115. Null when either list is empty
    // or no display can be made.
    sMONEYIF* AddMoneyIF(int nExchangeKey, const std::vector<int32_t>& kParts, const std::vector<int32_t>& kItems);
    sDATA_STR* AddData(int nValue, const wchar_t* pText, int nTextSize);
    // The last element becomes the first (a line built first, with a mark put in front afterwards); the
    // line's size stays. Nothing for an empty line.
    void MoveLastToFront();
    // The line owns the button from now on.
    sBUTTON* AddButton(cButton* pButton, int nData, int nOffsetX, int nOffsetY, int nWidth, int nHeight,
                       int nLabelOffsetX = 0, int nLabelOffsetY = 0);

    // --- size ---
    CsPoint GetMaxSize() const { return {m_nWidth, m_nHeight}; }
    void SetWidth(int nWidth) { m_nWidth = nWidth; }
    // The line's height raised by n / set to n pixels (until the next CalMaxSize).
    void AddSizeY(int n) { m_nHeight += n; }
    void SetSizeY(int n) { m_nHeight = n; }
    // Width = the sum of element widths (offsets left out), height = the tallest element.
    void CalMaxSize();

    // --- queries ---
    sELEMENT* GetElement(int n) const;
    int GetElementIndex(const sELEMENT* pElement) const;
    sELEMENT* FindElementByType(int nType) const;
    void CollectElements(int nType, std::list<sELEMENT*>& kOut) const;
    bool FindText(const wchar_t* pText) const;
    int GetElementCount() const { return static_cast<int>(m_kElements.size()); }
    const std::list<sELEMENT*>& GetElements() const { return m_kElements; }
    bool IsEnable() const;      // the first element's; true for an empty line
    CsPoint GetFirstPos() const;  // the first element's; (0, 0) for an empty line

    // --- forwarded to every element ---
    void SetAlpha(float fAlpha);
    void SetColor(float r, float g, float b);
    void SetEnable(bool bEnable, int nGrey = NO_TAG);
    void ResetDevice();

    // --- drawing; answer the y below the line (RenderStack: y) ---
    int Render(int x, int y);
    int RenderAlign(int x, int y, int nAlign);  // 1: centred on x, 2: right edge on x
    int RenderStack(int x, int y, int nAlign);  // every element at the same point; 4 also centres on y

    // --- mouse ---
    // Check box and button elements, placed from (x, y), are asked for their mouse result; the first
    // non-zero one ends the walk, sets *ppOut (when given) and answers the element on a click (4).
    sELEMENT* Update_ForMouse(int x, int y, sELEMENT** ppOut);
    sELEMENT* FindElementAt(const CsPoint& kPoint) const;

    int m_anTag[TAG_COUNT];  // 0: the line's value, 1: its sub value (the line list's click test)
    void SetValue(int nValue) { m_anTag[0] = nValue; }  // INT_MAX: a line the click test passes over
    void* m_pOwnerData = nullptr;

private:
    void Append(sELEMENT* pElement, int nGrowX, int nHeight);
    // A money element of the display the seam makes for the request (null when none); the line grows by
    // the display's width plus the offset, or (bPerPart) by each part's width plus the offset.
    sMONEYIF* AppendMoney(UI::sMONEY_DISPLAY& kDisplay, int nOffsetX, int nOffsetY, bool bPerPart);
    sTEXT* TakeText(const cText::sTEXTINFO& kInfo, int nOffsetX, int nOffsetY, NiStencilProperty* pStencil,
                    bool bKeepOffsets);

    std::list<sELEMENT*> m_kElements;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// The pools of the element types, null outside the lifetime CreateElementPools / DestroyElementPools.
extern cBlockPool<cString::sTEXT>* g_pTextElementPool;
extern cBlockPool<cString::sSPRITE>* g_pSpriteElementPool;
extern cBlockPool<cString::sICON>* g_pIconElementPool;
extern cBlockPool<cString::sIMAGE>* g_pImageElementPool;
extern cBlockPool<cString::sCHECKBOX>* g_pCheckBoxElementPool;
extern cBlockPool<cString::sDATA_STR>* g_pDataStrElementPool;
extern cBlockPool<cString::sBUTTON>* g_pButtonElementPool;
extern cBlockPool<cString::sPROGRESS>* g_pProgressElementPool;
