#pragma once
// The paged catalogue grid of the cash shop window (the class name is spelled so): nine packages of the
// chosen main and sub category at a time, three by three, each cell with the package icon, its name cut
// to one line, the prices (the list price struck through beside the sale price when they differ), the
// mark and discount ribbons, and the gift, cart and buy buttons, or "판매 종료" outside the sale period.
// Only packages whose search flag is set count and show. A second click on the selected cell previews
// the package on the avatar; a button starts a purchase of the shown product (AddToPurchase).
//
// Notifications of the model: 5 shows a page with a package selected, 6 and 7 return to page 1, 17 does
// so only while the purchase history is shown.
//
// Files: NewCashshopSeliingItemViewer.cpp (life, events, paging), NewCashshopSeliingItemViewer_cells.cpp
// (the cells and what a package puts into them).

#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/ItemViewer.h"

#include <map>

class cButton;
class cGridListBox;
class cGridListBoxItem;
class cSprite;
class cText;
struct sCashPackage;
namespace UI {
class UIEventMng;
}

class NewCashshopSeliingItemViewer : public ItemViewer
{
public:
    static constexpr int kSlotCount = NewCashshopContents::kPackagesPerPage;
    static constexpr int kCellWidth = 183;
    static constexpr int kCellHeight = 189;
    static constexpr int kNameWidth = 160;
    static constexpr CsPoint kAreaAt{16, 106};
    static constexpr CsPoint kAreaSize{551, 600};

    // The user data of a cell (kind 0) and of its buttons; the ids are 0 while the slot is empty.
    struct ItemButtonType : public CUSTOMDATA
    {
        enum eKIND : int { KIND_CELL = 0, KIND_GIFT = 1, KIND_CART = 2, KIND_BUY = 3 };
        explicit ItemButtonType(int nKindIn) : nKind(nKindIn) {}
        int nKind = KIND_CELL;
        int nPackageID = 0;
        int nProductID = 0; // the package's selected product
    };

    // One cell and its parts (the parts belong to the cell's line).
    struct sItemSlot
    {
        int nSlot = 0;
        cSprite* pIcon = nullptr;
        cButton* pGift = nullptr;
        cButton* pBuy = nullptr;
        cButton* pCart = nullptr;
        cString::sSPRITE* pCashIcon = nullptr;
        cString::sIMAGE* pMark = nullptr;
        cString::sIMAGE* pDiscount = nullptr;
        cString::sSPRITE* pStrike = nullptr;
        cString::sTEXT* pPrice = nullptr;
        cString::sTEXT* pSalePrice = nullptr;
        cString::sTEXT* pName = nullptr;
        cString::sTEXT* pSaleEnded = nullptr;
        cString::sSPRITE* pIconElement = nullptr;
        cGridListBoxItem* pCell = nullptr;
    };

    NewCashshopSeliingItemViewer(); // binds the model
    ~NewCashshopSeliingItemViewer() override;

    // --- cScriptUI ---
    void DeleteScript() override; // the slot map first, then the controls

    // --- NewCashshopPanel / ItemViewer ---
    void Create(cWindow* pParent) override;
    // 1 when a page button takes the mouse or the cursor lies over the grid.
    int Update_ForMouse() override;
    void ShowItems(int nMainID, int nSubID, int nPage, int nPackageID) override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The page buttons' clicks: one page back or on, nothing past the first or the last.
    void OnPrevPage();
    void OnNextPage();

    // --- what the window and tests read ---
    int GetMainID() const { return m_nMainID; }
    int GetSubID() const { return m_nSubID; }
    int GetPage() const { return m_nPage; }
    int GetPageCount() const { return m_nPageCount; }
    int GetShownCount() const { return m_nShownCount; }
    cGridListBox* GetGrid() const { return m_pGrid; }
    cText* GetPageText() const { return m_pPageText; }
    cButton* GetPrevButton() const { return m_pPrev; }
    cButton* GetNextButton() const { return m_pNext; }
    // Null outside 0 .. 8 or before Create.
    const sItemSlot* GetSlot(int nSlot) const;

private:
    void BuildSlot(int nSlot);
    void HideSlot(sItemSlot& kSlot);
    void FillSlot(sItemSlot& kSlot, const sCashPackage& kPackage);
    void ShowIcon(sItemSlot& kSlot, uint32_t nIconNumber);
    static void ShowPrices(sItemSlot& kSlot, const sCashPackage& kPackage);
    static void ShowName(sItemSlot& kSlot, const std::wstring& strName);
    void ReturnToFirstPage() { ShowItems(m_nMainID, m_nSubID, 1, 0); }

    // The grid's events.
    void OnCellReselect(UI::UIEventMng* pSender, void* pArgument);
    void OnCellButton(UI::UIEventMng* pSender, void* pArgument);
    void OnPrevClick(UI::UIEventMng* pSender, void* pArgument);
    void OnNextClick(UI::UIEventMng* pSender, void* pArgument);

    cGridListBox* m_pGrid = nullptr;
    cButton* m_pNext = nullptr;
    cButton* m_pPrev = nullptr;
    cText* m_pPageText = nullptr;
    std::map<int, sItemSlot> m_kSlots;
    int m_nMainID = 0;
    int m_nSubID = 0;
    int m_nShownCount = 0;
    int m_nPageCount = 1;
    int m_nPage = 1;
};
