#pragma once
// The cash shop's purchase dialog: 396 x 648 centred over the shop window, in which the player confirms
// a purchase, a gift or the move of a product into the cart. The model fills its purchase list and
// notifies 13 with an origin; the shop window (NewCashshopViewer) opens the dialog in the mode of that
// origin and hides it again on notification 14. The dialog shows one of three item views, the player's
// cash, the price and the cash that would remain, and OK and cancel.
//
// It is a member of the shop window, never a window of the window manager: the shop window builds it in
// its Create, deletes its controls in its CloseInternal, draws it over itself and gives it the mouse
// through its disabled-mouse pass (the shop's enable flag is 0 while the dialog is up). Its mouse pass
// therefore always keeps the mouse.
//
// Modes (the model's origins): 1 a gift (gift view, ConfirmGift with the chosen friend), 2 into the
// cart (single view, MovePurchaseToCart), 3 one product (single view, ConfirmPurchaseSingle), 4 the
// cart and 5 the rest of a partial purchase (multiple view, ConfirmPurchaseMulti). The model asks the
// confirmation boxes; the dialog stays until the model clears the list. Cancel, the close button and Esc
// cancel the purchase (the model clears the list). Notification 16 (another option) updates the totals.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/commerce/NewCashshopContents.h"

class cButton;
class cText;
class NewCashshopPurchaseSubViewer;
class NewCashshopPurchaseSingleViewer;
class NewCashshopPresentViewer;
class NewCashshopPurchaseMultiViewer;

class NewCashshopPurchaseViewer : public cBaseWindow, public IUIContentObserver<NewCashshopContents>
{
public:
    static constexpr int kWidth = 396;
    static constexpr int kHeight = 648;
    static constexpr int kFirstMode = NewCashshopContents::ORIGIN_GIFT;
    static constexpr int kLastMode = NewCashshopContents::ORIGIN_REST;
    static constexpr float kRed[3] = {0.98f, 0.1f, 0.1f};
    static constexpr float kYellow[3] = {0.98f, 0.98f, 0.0f};

    // The item view of a mode.
    enum eVIEW : int { VIEW_SINGLE = 0, VIEW_GIFT = 1, VIEW_MULTI = 2 };
    // One row of the mode table.
    struct sMODE
    {
        int nMode;
        const char* szTitleKey;
        const char* szOkKey;
        int nView;
        void (NewCashshopPurchaseViewer::*pfnConfirm)();
    };
    // The row of a mode; null outside 1-5.
    static const sMODE* FindMode(int nMode);

    NewCashshopPurchaseViewer(); // binds the model
    ~NewCashshopPurchaseViewer() override;

    // --- cBaseWindow ---
    bool BindContents() override; // the model, observed for notification 16
    int GetWindowType() const override { return WT_CASHSHOP; }
    void Destroy() override;
    // Builds the controls whenever the shop window is built (controls of an earlier build go first).
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    // The close, OK and cancel buttons, then the item view; always 1.
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override; // cancels the purchase

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The mode's title, OK label and item view; the view shown and filled (with the totals) only when
    // the purchase list holds something.
    void OpenMode(int nMode);
    void UpdateTotals();
    // The OK button: the mode's model operation.
    void OnConfirm();
    // Cancel, close and Esc: the model's CancelPurchase.
    void OnCancel();
    // The OK actions of the modes (the mode table names them).
    void ConfirmGift(); // with the gift view's friend
    void MoveToCart();
    void ConfirmSingle();
    void ConfirmMulti();

    // --- what the shop window and tests read ---
    int GetMode() const { return m_nMode; }
    cText* GetTitleText() const { return m_pTitle; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetOkButton() const { return m_pOk; }
    cButton* GetCancelButton() const { return m_pCancel; }
    cText* GetOwnedText() const { return m_pOwned; }
    cText* GetPayText() const { return m_pPay; }
    cText* GetRemainingText() const { return m_pRemaining; }
    NewCashshopPurchaseSubViewer* GetCurrentView() const { return m_pCurrentView; }
    NewCashshopPurchaseSingleViewer* GetSingleView() const { return m_pSingle; }
    NewCashshopPresentViewer* GetGiftView() const { return m_pGift; }
    NewCashshopPurchaseMultiViewer* GetMultiView() const { return m_pMulti; }
    NewCashshopContents* GetModel() const { return m_kModel.Get(); }

private:
    void CreateTotals();
    void CreateViews();
    NewCashshopPurchaseSubViewer* ViewOf(int nView) const;

    ContentsBinding<NewCashshopContents> m_kModel{this, {NewCashshopContents::NOTIFY_OPTION_CHANGED}};
    int m_nMode = 0;
    cText* m_pTitle = nullptr;
    cButton* m_pClose = nullptr;
    cButton* m_pOk = nullptr;
    cButton* m_pCancel = nullptr;
    cText* m_pOwned = nullptr;
    cText* m_pPay = nullptr;
    cText* m_pRemaining = nullptr;
    NewCashshopPurchaseSubViewer* m_pCurrentView = nullptr;
    // The views: owned through the child list (DeleteScript deletes them).
    NewCashshopPurchaseSingleViewer* m_pSingle = nullptr;
    NewCashshopPresentViewer* m_pGift = nullptr;
    NewCashshopPurchaseMultiViewer* m_pMulti = nullptr;
};
