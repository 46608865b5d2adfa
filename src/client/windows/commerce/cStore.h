#pragma once
// The NPC store window (type 55): the goods of the open store in tabs, the player's money or currency,
// and the items sold during the visit (the buy-back tab, 999). A goods row click starts a purchase, a
// buy-back row click buys it back, an inventory item dropped on the list starts a sale. The window
// observes CStoreContents; closing it (the close button, Esc, walking out of range) ends the visit.

#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/windows/commerce/CStoreContents.h"

#include <memory>

class cButton;
class cListBox;
class cListBoxItem;
class cMoneyIF;
class cRadioButton;
class cScrollBar;
namespace UI {
class UIEventMng;
}

class cStore : public cBaseWindow, public IUIContentObserver<CStoreContents>
{
public:
    static constexpr int kWindowType = CStoreContents::kWindowType;
    static constexpr int kWidth = 333;
    static constexpr int kHeight = 541;
    static constexpr int kDesignX = 150;
    static constexpr int kDesignY = 105;
    static constexpr CsPoint kFirstTab{19, 40};
    static constexpr CsPoint kBuyBackTabPos{10, 511};
    static constexpr int kTabStep = 71;
    static constexpr CsPoint kMoneyAt{160, 512};
    // The drop area, window-local, inclusive.
    static constexpr int kDropLeft = 11;
    static constexpr int kDropTop = 36;
    static constexpr int kDropRight = 216;
    static constexpr int kDropBottom = 381;

    struct sStoreSellType : CUSTOMDATA
    {
        explicit sStoreSellType(int nTab) : nTabNumber(nTab) {}
        int nTabNumber = 0;
    };
    struct sStoreItemInfo : CUSTOMDATA
    {
        sStoreItemInfo(int nIdx, int nID, int nCnt) : nIndex(nIdx), nItemID(nID), nCount(nCnt) {}
        int nIndex = 0;
        int nItemID = 0;
        int nCount = 0;
    };

    cStore() = default;
    ~cStore() override; // ends the visit

    // --- cBaseWindow ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void OnDie() override { Close(false); }
    void OnUnlockAll() override
    {
        SetEnableWindow(true);
        Close(false);
    }
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    int Update_ForMouse_Disable() override;
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { Close(false); }
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override
    {
        Close(true);
        return true;
    }

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- what tests read ---
    cRadioButton* GetTabs() const { return m_pTabs; }
    cListBox* GetList() const { return m_pList; }
    cMoneyIF* GetMoneyWidget() const { return m_pMoney.get(); }
    int GetCheckedTab() const;
    // The row click (list UI events 3 and 4).
    void OnRowClick(UI::UIEventMng* pSender, void* pRow);

private:
    void MakeTabs();
    void OnTabClick(UI::UIEventMng* pSender, void* pNode);
    void ShowTab(int nTab);
    void AddGoodsRow(int nIndex, const CStoreContents::sStoreEntry& kEntry);
    cListBoxItem* MakeBuyBackRow(const CStoreContents::sStoreEntry& kEntry) const;
    void RebuildMoney();
    // The hovered row's item icon: the item's tooltip and what is worn of its type; elsewhere on the row
    // the price's icons (ShowPriceTooltip).
    void ShowRowTooltip(cListBoxItem& kRow);
    // A price icon under the cursor: the Tollix item's tooltip in a Tollix store, the icon's item's in
    // currency and exchange stores.
    void ShowPriceTooltip(const cListBoxItem& kRow, const sStoreItemInfo& kInfo);

    ContentsBinding<CStoreContents> m_kModel{this, NotifyIDRange(0, CStoreContents::NOTIFY_MONEY)};
    cButton* m_pClose = nullptr;
    cListBox* m_pList = nullptr;
    cScrollBar* m_pScroll = nullptr;
    cRadioButton* m_pTabs = nullptr;
    std::unique_ptr<cMoneyIF> m_pMoney;
    int m_nKind = 0;
};
