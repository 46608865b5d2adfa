#pragma once
// The player shops' window (type 56, "PersonStore"): the owner sets up and runs a personal or
// consignment shop in it, and a customer browses and buys from another shop. It is opened with the
// shop mode as its open value and observes PersonStoreContents, whose mode decides the caption, the
// main button, the fee line and what a click on a row does.
//
// Closing: the player's requests to close (the close button, Esc, the partner's death, the flow change)
// follow the mode: a personal set-up cancels with 1510 kind 3, a consignment set-up with kind 5 (the
// window stays, disabled, until the server's answer closes it), an open personal shop asks with box
// 30375, the other modes close. The window manager's own Close is the plain close the answers use.
//
// The owner is the character the shop belongs to (the own tamer, a tamer selling or a consignment
// keeper), kept with its class and table index; every frame the window checks that the table still
// holds it before looking at it again.
//
// Files: cPersonStore.cpp (life, captions, notifications, closing), cPersonStore_input.cpp (mouse,
// rows, drops, title), cPersonStore_frame.cpp (owner, update, drawing).

#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cSprite.h"
#include "client/windows/commerce/PersonStoreContents.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class cScrollBar;
class CsC_AvObject;
class cInventoryItemTaker;

class cPersonStore : public cBaseWindow, public IUIContentObserver<PersonStoreContents>
{
public:
    static constexpr int kWindowType = PersonStoreContents::kWindowType;
    // RegisterWindow's role: the bag's item taker while this window is in use (cPersonStore.cpp).
    static cInventoryItemTaker* ItemTaker();
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 493;
    static constexpr int kDesignX = 80;
    static constexpr int kDesignY = 80;
    static constexpr int kRows = 5;
    static constexpr int kRowStep = 69;
    static constexpr int kTitleLimit = 17;   // characters of a shop title
    static constexpr int kBrowseLimit = 99;  // the block mark's limit while browsing
    static constexpr float kShopRange = 500.0f;
    enum eMESSAGE : int {
        MSG_BAD_TITLE = 10029,
        MSG_SELLING_STOPPED = 30352,
        MSG_UNION_RETRIEVED = 30353,
        MSG_SHOP_GONE = 30354,
        MSG_ALL_LISTED = 30366,
        MSG_EMPTY_TITLE = 30370,
        MSG_CONFIRM_CLOSE = 30375,
    };
    // Kinds of 1510 this window sends.
    enum eACTION : int32_t { ACTION_STOP_SELLING = 2, ACTION_CANCEL_PERSONAL = 3, ACTION_CANCEL_UNION = 5 };

    cPersonStore() = default;
    ~cPersonStore() override;

    // --- cBaseWindow ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override; // the open value is the mode
    void OnDie() override;            // enabled, then the close request without sound
    void OnUnlockAll() override { RequestClose(false); }
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    void OnFlowChange() override { RequestClose(false); }
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnHotKey(int nKeyEvent) override;
    bool OnEscape() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- what other parts call ---
    // Remembers the shop's owner; while browsing (modes 4 and 5) the window waits for the shop's goods
    // (1515, disabled).
    void SetOwner(CsC_AvObject* pOwner);
    // Units of the item id with the rate byte already listed.
    uint32_t GetListedCount(uint32_t nItemID, uint8_t nRate) const;
    // True, with 30367, when the list holds as many entries as the shop kind allows.
    bool IsEntryLimitReached() const;
    // Releases the lock of every non-empty bag position, when the list holds entries.
    void UnlockAllPositions() const;
    void RefreshCaption();
    void RefreshMainButton();
    void SetTitleEditable(bool bEditable);
    // The server opened the personal shop (1511's answer 100): the set-up (mode 0) becomes the selling
    // shop (mode 1), the window takes input again and the title is locked. The protocol reports it as the locked title, the caption and
    // the main button.
    void StartSelling();
    // The server stopped the sale (mode 1 -> 0, 30352) or took back the consignment shop (3 -> 2, 30353).
    void OnSellingStopped();
    // The browsed consignment shop is the player's own (5 -> 3).
    void OnOwnShopListed();
    // The close request by mode (see the file comment); what the close button and Esc do.
    void RequestClose(bool bSound);
    // The title check and the open request of modes 0 and 2 (the main button's action there).
    void StartShop();
    // The main button's action by mode.
    void OnMainButton();
    // A completed click on visible row 0-4.
    void OnRowClick(int nRow);
    // Offers an item of the bag for the list (modes 0 and 2): the tradable check, the units left to
    // list (30366), the limit, then the count dialog; what a drop and a bag right-click do.
    void OfferItem(int32_t nIndex, uint32_t nCount);

    // --- what tests read ---
    PersonStoreContents* GetModel() const { return m_kModel; }
    cButton* GetMainButton() const { return m_pMainButton; }
    cButton* GetCloseButton() const { return m_pCloseButton; }
    cButton* GetRowButton(int nRow) const;
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }
    cEditBox* GetTitleEdit() const { return m_pTitleEdit.get(); }
    cText* GetFeeText() const { return m_pFeeText; }
    cText* GetOwnerText() const { return m_pOwnerText; }
    CsC_AvObject* GetOwner() const { return m_pOwner; }
    // The first entry index of the visible rows.
    int GetFirstRow() const;
    // The largest entry count the rows show without a block mark (99 while browsing).
    int GetRowLimit() const;
    // Whether visible row 0-4 shows the block mark.
    bool IsRowBlocked(int nRow) const;
    // Row i's icon rectangle, window-local.
    static CsRect RowIconRect(int nRow);

private:
    void BuildRows();
    void BuildFeeText(int nMode);
    void ShowOwnerText();
    void ReadTitle();
    bool OwnerStillThere() const;
    bool OwnerOutOfRange() const;
    bool BrowsedShopGone() const;
    void ShopGone();
    void ShowRowTooltips();
    void RemoveEntry(int nIndex);

    ContentsBinding<PersonStoreContents> m_kModel{
        this, NotifyIDRange(PersonStoreContents::NOTIFY_ADDED, PersonStoreContents::NOTIFY_TITLE)};
    cButton* m_pMainButton = nullptr;  // owned by the script
    cButton* m_pCloseButton = nullptr; // owned by the script
    cScrollBar* m_pScrollBar = nullptr; // owned by the script
    std::unique_ptr<cEditBox> m_pTitleEdit;
    cText* m_pFeeText = nullptr;   // owned by the script
    cText* m_pOwnerText = nullptr; // owned by the script, made on first use
    std::array<std::unique_ptr<cButton>, kRows> m_apRowButton;
    std::unique_ptr<cSprite> m_pBlockMark;
    CsC_AvObject* m_pOwner = nullptr;
    uint32_t m_nOwnerClass = 0; // the owner's object class (2 tamer, 7 keeper)
    uint32_t m_nOwnerIndex = 0; // the owner's index in its character table
};

// Window 56 when it exists, else null.
cPersonStore* FindPersonStore();
// The OK of box 30375: while window 56 is shown and a game server is connected, 1512 goes out, the bag
// positions are released and the window waits disabled for the answer.
void ConfirmPersonStoreClose();
// A customer opens a shop at its owner (4 a tamer's personal shop, 5 a consignment keeper).
void OpenPersonStoreAt(int32_t nMode, CsC_AvObject* pOwner);
