#pragma once
// The base of the purchase dialog's item views (NewCashshopPurchaseViewer): a container the dialog
// builds inside itself, hidden until the dialog's mode shows it and gives it the purchase list. It reads
// the cash shop model (content 42), bound from construction, and observes no notification.
//
// Every view shows its products as cells of one grid, each cell one rich-text line whose parts stand at
// fixed offsets from the cell's corner (MakeProductCell): the list picture, the icon of the table's icon
// number (sheet = number / 100, cell = number % 100), the name wrapped and centred, the mark ribbon and
// the discount ribbon. The option lines of the combos (MakeOptionText) are shared too: a 40-pixel period
// column (the piece or day count and the period icon), then the price in yellow and the cash icon.
//
// Views: NewCashshopPurchaseSingleViewer (one package and its options), NewCashshopPresentViewer (the
// same with a friend to give it to), NewCashshopPurchaseMultiViewer (the cart's products).

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/UITypes.h"
#include "client/ui/cScriptUI.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/NewCashshopContents.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class cGridListBox;
class cListBox;
class cSprite;
class cWindow;

class NewCashshopPurchaseSubViewer : public cScriptUI, public IUIContentObserver<NewCashshopContents>
{
public:
    static constexpr int kPointSize = 11;
    static constexpr int kCellHeight = 102;
    static constexpr int kPeriodColumn = 40; // the option line's period column
    static constexpr int kOptionSpacing = 3;
    static constexpr int kNumberEnd = 10;     // the option line's count ends here when it fits
    static constexpr int kCashIconSize = 18;  // in an option line
    static constexpr CsPoint kCashIconOffset{2, -2};
    static constexpr CsPoint kIconAt{20, 9};
    static constexpr int kIconSize = 82;
    static constexpr int kNameCentreX = 220;
    static constexpr int kNameTop = 20;
    static constexpr CsPoint kDiscountAt{22, 13};
    static constexpr int kDiscountSize = 80;
    static constexpr int kMarkSize = 64;

    // The period kinds of a product record.
    enum ePERIOD : int { PERIOD_PIECES = 1, PERIOD_DAYS = 2, PERIOD_LONG = 3 };

    // The parts of one product cell (they belong to the cell's line; null when the cell has none).
    struct sProductCell
    {
        cString* pLine = nullptr;
        cSprite* pIcon = nullptr; // hidden when the sheet has no picture of the cell
        std::vector<cString::sTEXT*> kNameLines;
        cString::sIMAGE* pMark = nullptr;
        cString::sIMAGE* pDiscount = nullptr;
        cString::sSPRITE* pPeriodIcon = nullptr; // the multiple view's
        cString::sTEXT* pPeriodValue = nullptr;
        cString::sTEXT* pPrice = nullptr;
    };

    NewCashshopPurchaseSubViewer(); // binds the model
    ~NewCashshopPurchaseSubViewer() override = default;

    // --- cScriptUI ---
    void DeleteScript() override { DeleteControls(); }

    // --- the views' operations ---
    // The registry's cash shop model; false without one.
    virtual bool BindContents();
    // Deletes the controls and forgets them.
    virtual void DeleteControls();
    // Builds the view inside the parent control (the dialog's background).
    virtual void Create(cWindow* pParent) = 0;
    // 1 when one of the view's controls took the mouse, else 0.
    virtual int Update_ForMouse() = 0;
    // Shows the products of the purchase list.
    virtual void SetData(const std::list<int>& kPurchaseList) = 0;
    // One option line: the period column, the price and the cash icon.
    virtual void MakeOptionText(const sCashProduct& kProduct, cString& kLine) const;

    void Notify(const int&, ContentsStream&) override {}

    // --- what the dialog and tests read ---
    NewCashshopContents* GetModel() const { return m_kModel.Get(); }
    cGridListBox* GetGrid() const { return m_pGrid; }
    // The parts of the grid's cells in grid order.
    const std::vector<sProductCell>& GetCells() const { return m_kCells; }

    // The period icon of a kind: its picture and size, and its height in an option line; null picture
    // for the other kinds.
    struct sPeriodIcon
    {
        const char* pcTexture = nullptr;
        CsPoint kSize;
        int nLineY = 0;
        int nCellY = 0; // in the multiple view's cell
    };
    static sPeriodIcon PeriodIcon(int nPeriodKind);

protected:
    // The text record of the views' texts at the point size.
    static cText::sTEXTINFO TextInfo(const float (&afColour)[3], uint32_t uAlign, const std::wstring& strText);
    // The icon sheet of the icon number exists (a missing sheet stops a view's filling).
    static bool HasIconSheet(uint32_t nIconNumber);
    // A product cell of the grid: the list picture, the icon, the name wrapped at nNameWidth and the
    // mark ribbon (mark value not 0); the discount ribbon is the caller's (ShowDiscount).
    sProductCell MakeProductCell(const std::wstring& strName, uint32_t nIconNumber, uint32_t nMark, int nNameWidth);
    static void ShowDiscount(sProductCell& kCell, uint32_t nRibbonCell);
    // Appends the cell to the grid (id = its position) and remembers its parts.
    void AddCell(const sProductCell& kCell, int nWidth);
    // The grid emptied.
    void ClearCells();
    // The grid at (0, 0) of the view: cells kCellHeight high, the mouse-over glow drawn over them.
    void CreateGrid(CsPoint kSize, int nCellWidth);
    static cString::sSPRITE* AddCellSprite(cString& kLine, const char* pcTexture, CsPoint kAt, CsPoint kSize);

    ContentsBinding<NewCashshopContents> m_kModel{this, {}};
    cGridListBox* m_pGrid = nullptr;
    std::vector<sProductCell> m_kCells;
};
