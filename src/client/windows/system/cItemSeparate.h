#pragma once
// The store quantity and price dialog (window type 91): how many units of an item to buy or sell and,
// when registering an item in the player's own personal store, the price per unit. Its owners are the
// NPC store (type 55) and the personal store (type 56); the owner is disabled while it is open. It
// follows the owner-bound lifecycle (g_pItemSeparate); the window manager's Enter and Esc do not reach
// it.
//
// Modes: 0 register for sale and 1 for purchase (a unit price typed into the tera, mega and bit boxes),
// 2 sell and 3 buy (the total price in a money widget). A confirmation puts the chosen count into the
// item copy and tells the owner's model through the event bus: the NPC store buys with event 84, the
// personal store registers with 288 (sPERSON_STORE_ADD_ITEM) and buys with 291. In display kind 4 of
// modes 0 and 1 the price is typed into four native fields (one per secondary counter) that the game
// window's edit-colour message colours through OnCtlColorEdit.
//
// Files: cItemSeparate.cpp (life, building, closing), cItemSeparate_count.cpp (count, price, confirm,
// mouse, drawing).

#include "client/network/port/WindowTypes.h"
#include "client/table/cItemData.h"
#include "client/windows/system/cOwnerBoundDialog.h"
#include "client/world/playerdata/sMONEY.h"

#include <windows.h>

#include <array>
#include <memory>

class cButton;
class cEditBox;
class cMoneyIF;
class cStringList;
namespace UI {
class UIEventMng;
}

class cItemSeparate : public cOwnerBoundDialog<cItemSeparate>
{
public:
    static constexpr int kWindowType = WT_ITEM_SEPARATE;
    enum eMODE : int { MODE_REGISTER_SALE = 0, MODE_REGISTER_PURCHASE, MODE_SELL, MODE_BUY, MODE_COUNT };
    static constexpr int kDisplayCurrency = 4; // the money widget's multi-currency kind
    static constexpr int kMaxCount = 20000;
    static constexpr int kWidth = 322;
    static constexpr int kHeight = 227;
    static constexpr int kDesignX = 300;
    static constexpr int kDesignY = 180;
    static constexpr int kIconX = 18;
    static constexpr int kIconY = 56;
    static constexpr int kIconSize = 32;
    enum eBOX : int { BOX_COUNT = 0, BOX_TERA, BOX_MEGA, BOX_BIT, BOX_TOTAL };
    static constexpr int kFirstFieldID = 6650; // the four native fields: 6650 to 6653
    static constexpr int kFieldCount = 4;

    static cItemSeparate*& Global();

    cItemSeparate() = default;
    ~cItemSeparate() override; // CloseInternal again: a deleted personal-store dialog leaves it enabled

    // The owner-bound opening, then Create. The first form has no currency item; the third stores the
    // money widget's exchange key in the new dialog before its Create.
    static void NewInstance(int nOwnerType, int nOwnerSubID, int nMode, const cItemData* pItem, int nLimit,
                            sMONEY kUnitPrice, int nDisplayKind);
    static void NewInstance(int nOwnerType, int nOwnerSubID, int nMode, const cItemData* pItem, int nLimit,
                            sMONEY kUnitPrice, int nDisplayKind, int nCurrencyItem);
    static void NewInstance(int nOwnerType, int nExchangeKey, int nOwnerSubID, int nMode, const cItemData* pItem,
                            int nLimit, sMONEY kUnitPrice, int nDisplayKind);
    // Disables the shown owner first (even when this object was built already).
    void Create(int nOwnerType, int nOwnerSubID, int nMode, const cItemData* pItem, int nLimit,
                const sMONEY& kUnitPrice, int nDisplayKind, int nCurrencyItem);
    using cOwnerBoundDialog<cItemSeparate>::Create;

    // --- count and price (cItemSeparate_count.cpp) ---
    // The value held to the maximum; the buttons follow it; with bRewrite the count box shows it (empty
    // for 0); in modes 2 and 3 the total follows.
    void SetCount(int nValue, bool bRewrite = true);
    int ReadCount() const; // the count box as a decimal number (saturating; empty reads 0)
    // Modes 0 and 1 (and kind 4 with native fields): into the price inputs, kept as the unit price;
    // modes 2 and 3: shown in the money widget.
    void SetPrice(const sMONEY& kAmount);
    sMONEY ReadPrice() const;
    void SetMaxForSale(int nLimit);     // modes 0 and 2: units held without a running expiry
    void SetMaxForPurchase(int nLimit); // modes 1 and 3: units the inventory can still take
    // The OK button: a zero price (modes 0 and 1) prints 30363, a zero count 30364, and the dialog
    // stays; otherwise the owner's event fires and the dialog closes.
    void Confirm();
    void NotifyPersonStore();
    void CloseByButton(); // the close button: an NPC store owner is enabled again
    // The count box's change event (UI event 0): the typed value, held to the maximum and rewritten.
    void OnCountChanged(UI::UIEventMng* pSender, void* pText);

    // The edit-colour answer: the brush for one of the open dialog's native fields, else null.
    static HBRUSH OnCtlColorEdit(HWND hControl, HDC hDC);
    static LRESULT CALLBACK EditNoUndoProc(HWND hField, UINT uMessage, WPARAM wParam, LPARAM lParam);

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override; // a personal-store owner is enabled again, then the reset
    void Destroy() override;
    void Update(float*) override {}
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    int GetMode() const { return m_nMode; }
    int GetDisplayKind() const { return m_nDisplayKind; }
    int GetExchangeKey() const { return m_nExchangeKey; }
    int GetMaxCount() const { return m_nMaxCount; }
    const sMONEY& GetUnitPrice() const { return m_kUnitPrice; }
    const cItemData& GetItem() const { return m_kItem; }
    const cItemData& GetTooltipItem() const { return m_kTooltipItem; } // the last tooltip request's data
    cEditBox* GetBox(int nBox) const;                                  // null out of range or when the mode has none
    HWND GetField(int nField) const;                                   // null out of range or without fields
    HBRUSH GetBrush() const { return m_hBrush; }
    cMoneyIF* GetMoneyWidget() const { return m_pMoney.get(); }
    const cStringList* GetNameLines() const { return m_pNameLines.get(); }
    enum eBUTTON : int {
        BUTTON_OK = 0,
        BUTTON_CLOSE,
        BUTTON_MINUS,
        BUTTON_PLUS,
        BUTTON_TO_MIN,
        BUTTON_TO_MAX,
        BUTTON_COUNT
    };
    cButton* GetButton(int nButton) const;

private:
    void CreateEditBoxes();
    void BuildButtons();
    void BuildTexts(int nCurrencyItem);
    void BuildNameLines();
    bool HasPriceBoxes() const { return m_nMode == MODE_REGISTER_SALE || m_nMode == MODE_REGISTER_PURCHASE; }
    bool HasFields() const { return m_ahField[0] != nullptr; }
    sMONEY TotalFor(int nCount) const; // the unit price times the count, as the money widget shows it
    // The owner type's window of sub id 0 when it is shown, fetched as the owner opens it (open value: the
    // owner's sub id).
    cBaseWindow* FetchShownOwner(int nOwnerType, int nOwnerSubID) const;
    void ShowItemTooltip();

    int m_nMode = MODE_REGISTER_SALE;
    int m_nDisplayKind = 0;
    int m_nExchangeKey = 0;
    sMONEY m_kUnitPrice;
    cItemData m_kItem{};
    cItemData m_kTooltipItem{}; // the tooltip keeps the address of its data while the mouse rests here
    int m_nMaxCount = 0;
    int m_nRemainTime = 0;
    std::array<cButton*, BUTTON_COUNT> m_apButton{}; // owned by the control list
    std::unique_ptr<cStringList> m_pNameLines;
    std::unique_ptr<cMoneyIF> m_pMoney;
    std::array<std::unique_ptr<cEditBox>, BOX_TOTAL> m_apBox;
    std::array<HWND, kFieldCount> m_ahField{};
    HBRUSH m_hBrush = nullptr;
};

extern cItemSeparate* g_pItemSeparate;
extern WNDPROC g_pfnItemSeparateEditProc;
