#pragma once
// The cash shop window (type 175, "NewCashShop"): 1024 x 768 centred, the catalogue of the cash shop model
// (content 42) as main category tabs and sub category tabs over its panels, the player's real and bonus
// cash, a search box with its clear button, and the buttons for closing, charging cash, buying the whole
// cart, refreshing the balance and opening the cash storage. The model opens and closes it.
//
// Panels (NewCashshopPanel, created in CreateChildViewers and owned through the child list): the home
// page viewer (main category 1), the catalogue grid (every other main category), the best-items, cart and
// avatar panels and the banner list (only when the edition has banners, else null); the window shows
// and hides them by category. The purchase dialog is a member
// window, never registered with the window manager; while it is up (the model filled a purchase list)
// the window's enable flag is 0, so Close is refused, the manager gives the mouse only to
// Update_ForMouse_Disable and the window draws its dimming overlay.
//
// Tabs are found by the category ids their sCategoryType carries, not by position: the table may leave
// gaps between ids (the purchase history is the largest id + 1).
//
// Notifications: 5 shows a package's category (the grid shows the page itself), 11 the balance, 13 opens
// the purchase dialog for origins 1-5, 14 takes it down.
//
// Files: NewCashshopViewer.cpp (life, layout, notifications, drawing, keys), NewCashshopViewer_tabs.cpp
// (tabs and categories, search, purchase dialog), NewCashshopViewer_mouse.cpp (the mouse passes).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/commerce/NewCashshopContents.h"

#include <memory>

class cButton;
class cEditBox;
class cRadioButton;
class cText;
class ItemViewer;
class NewCashshopPanel;
class NewCashshopPurchaseViewer;
class NewCashshopSeliingItemViewer;
class NewCashshopWebViewer;
namespace UI {
class UIEventMng;
}

class NewCashshopViewer : public cBaseWindow, public IUIContentObserver<NewCashshopContents>
{
public:
    static constexpr int kWindowType = WT_CASHSHOP;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kSearchLength = 20;

    // A tab's category: main tabs carry {main, 1}, sub tabs {main, sub}.
    struct sCategoryType : public CUSTOMDATA
    {
        sCategoryType(int nMain, int nSub) : nMainID(nMain), nSubID(nSub) {}
        int nMainID = 0;
        int nSubID = 0;
    };
    // The cart tab's value: 1 shows the cart panel, 0 hides it.
    struct sStorageType : public CUSTOMDATA
    {
        explicit sStorageType(int nValueIn) : nValue(nValueIn) {}
        int nValue = 0;
    };

    NewCashshopViewer(); // with its purchase dialog, bound to the model
    ~NewCashshopViewer() override;

    // --- cBaseWindow ---
    bool BindContents() override; // false without the model
    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override;
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    int Update_ForMouse_Disable() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- categories (NewCashshopViewer_tabs.cpp) ---
    // The sub tabs of the main category again, the sub tab of that id selected (the first when no tab has
    // it), its click fired with bFire.
    void BuildSubTabs(int nMainID, int nSubID, bool bFire);
    // BuildSubTabs, then the panels of the main category shown.
    void SelectMainCategory(int nMainID, int nSubID, bool bFire);
    void UpdateCashText();
    void OnSearchChanged();
    void OnSearchClear();
    // The purchase dialog in the mode of the origin (1-5; others are ignored), the window disabled.
    void OpenPurchase(int nOrigin);
    // The purchase dialog down, the window enabled again.
    void ClosePurchase();

    // --- what tests read ---
    cRadioButton* GetMainTabs() const { return m_pMainTabs; }
    cRadioButton* GetSubTabs() const { return m_pSubTabs; }
    cRadioButton* GetCartTab() const { return m_pCartTab; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetStorageButton() const { return m_pStorage; }
    cButton* GetChargeButton() const { return m_pCharge; }
    cButton* GetBuyCartButton() const { return m_pBuyCart; }
    cButton* GetRefreshButton() const { return m_pRefresh; }
    cButton* GetSearchClearButton() const { return m_pSearchClear; }
    cEditBox* GetSearchBox() const { return m_pSearch; }
    cText* GetRealCashText() const { return m_pRealCash; }
    cText* GetBonusCashText() const { return m_pBonusCash; }
    cText* GetHistoryNotice() const { return m_pHistoryNotice; }
    ItemViewer* GetHomeViewer() const { return m_pHomeViewer; }
    ItemViewer* GetCurrentViewer() const { return m_pCurrentViewer; }
    NewCashshopSeliingItemViewer* GetGrid() const { return m_pGrid; }
    NewCashshopWebViewer* GetBannerList() const { return m_pWebViewer; }
    NewCashshopPanel* GetBestViewer() const { return m_pBestViewer; }
    NewCashshopPanel* GetCartViewer() const { return m_pCartViewer; }
    NewCashshopPanel* GetAvatarViewer() const { return m_pAvatarViewer; }
    NewCashshopPurchaseViewer* GetPurchaseDialog() const { return m_pPurchase.get(); }
    NewCashshopContents* GetModel() const { return m_kModel.Get(); }
    // The main category of the selected main tab; 0 without one.
    int GetSelectedMainID() const;
    // The sub category of the selected sub tab; 0 without one.
    int GetSelectedSubID() const;

private:
    void CreateBottomBar();
    void CreateChildViewers();
    // The purchase dialog's controls, the dialog hidden.
    void CreatePurchaseDialog();
    void CreateSearch();
    void CreateMainTabs();
    // Checks the main tab of the category without its event; false when no tab carries it.
    bool SelectMainTab(int nMainID);
    // Adds a created panel to the children, hidden.
    template <class T> T* AddPanel(T* pPanel);
    static void ShowPanel(NewCashshopPanel* pPanel, bool bShow);
    // The cash storage button and the cart tab.
    void ShowCartControls(bool bShow);
    // The window's own tabs and buttons; true when one took the mouse (the pass ends).
    bool ControlsTakeMouse();
    bool PanelsTakeMouse();
    void SearchBoxMouse();
    bool IsPurchaseShown() const;

    // The controls' events.
    void OnMainTab(UI::UIEventMng* pSender, void* pArgument);
    void OnSubTab(UI::UIEventMng* pSender, void* pArgument);
    void OnCartTab(UI::UIEventMng* pSender, void* pArgument);
    void OnSearchEdit(UI::UIEventMng* pSender, void* pArgument);

    ContentsBinding<NewCashshopContents> m_kModel{
        this,
        {NewCashshopContents::NOTIFY_SHOW_PACKAGE, NewCashshopContents::NOTIFY_BALANCE,
         NewCashshopContents::NOTIFY_PURCHASE_READY, NewCashshopContents::NOTIFY_PURCHASE_CLEARED}};
    cRadioButton* m_pMainTabs = nullptr;
    cRadioButton* m_pSubTabs = nullptr;
    cButton* m_pClose = nullptr;
    cButton* m_pStorage = nullptr;
    cRadioButton* m_pCartTab = nullptr;
    cButton* m_pCharge = nullptr;
    cButton* m_pBuyCart = nullptr;
    cButton* m_pRefresh = nullptr;
    cText* m_pRealCash = nullptr;
    cText* m_pBonusCash = nullptr;
    cText* m_pHistoryNotice = nullptr;
    cEditBox* m_pSearch = nullptr;
    cButton* m_pSearchClear = nullptr;
    // Panels: owned by the child list (DeleteScript deletes them).
    ItemViewer* m_pHomeViewer = nullptr;
    NewCashshopSeliingItemViewer* m_pGrid = nullptr;
    ItemViewer* m_pCurrentViewer = nullptr;
    NewCashshopPanel* m_pBestViewer = nullptr;
    NewCashshopWebViewer* m_pWebViewer = nullptr;
    NewCashshopPanel* m_pAvatarViewer = nullptr;
    NewCashshopPanel* m_pCartViewer = nullptr;
    // The purchase dialog (a member window, made with the window).
    std::unique_ptr<NewCashshopPurchaseViewer> m_pPurchase;
};
