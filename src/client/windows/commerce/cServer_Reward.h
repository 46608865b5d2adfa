#pragma once
// The gift storage window (type 133, "ServerReward"): the lists of ItemRewardContents in two tabs, the
// paid gifts and the compensations, five rows at a time under a scroll bar (its position is the key of
// the first row). A row shows the item's icon, the whole days left and a receive button; the refresh and
// receive-all buttons sit at the bottom. Every opening asks the server for both lists (pending requests
// 16 and 39), which starts the 11 s list-request wait of the cash data; refresh and receive-all stay
// disabled while it runs.
//
// The window binds to the model without observing it: it reads the lists every frame. A paid gift's
// receipt asks first (20085, or 20086 when the item table warns; the box keeps the key or the "all"
// mark and its confirmation fires game event 145 kind 1); a compensation's receipt fires event 145
// kind 3 at once. It closes itself with 20091 while an NPC window is open or the partner fights.
//
// Files: cServer_Reward.cpp (building, the frame, drawing), cServer_Reward_rows.cpp (the mouse pass and
// the rows of both tabs).

#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/commerce/ItemRewardContents.h"

#include <array>
#include <cstdint>
#include <string>

class cButton;
class cRadioButton;
class cScrollBar;
class cText;
namespace UI {
class UIEventMng;
}

class cServer_Reward : public cBaseWindow, public IUIContentObserver<ItemRewardContents>
{
public:
    static constexpr int kWindowType = ItemRewardContents::kWindowType;
    static constexpr int kWidth = 332;
    static constexpr int kHeight = 486;
    static constexpr CsPoint kDesignAt{150, 150};
    static constexpr int kRows = 5;
    static constexpr int kRowStep = 69;
    static constexpr int kIconSize = 32;
    static constexpr int kTitleStripHeight = 28;
    static constexpr int kSecondsPerDay = 86400;
    // Tabs.
    enum eTAB : int { TAB_PAID = 0, TAB_COMPENSATION = 1 };
    // Messages and sounds.
    static constexpr int kMsgNpcOrBattle = 20091;
    static constexpr int kMsgConfirm = 20085;
    static constexpr int kMsgConfirmWarning = 20086;
    static constexpr int kMsgNoRoom = 11015;
    static constexpr int kMsgBusy = 10004;
    static constexpr int kSoundTab = 9;
    static constexpr int kSoundNoRoom = 15;
    // The list requests every opening and the refresh register.
    static constexpr int32_t kRequestPaidList = 16;
    static constexpr int32_t kRequestCompensationList = 39;

    cServer_Reward();
    ~cServer_Reward() override;

    // --- cBaseWindow ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { Close(false); }
    // Only message 10004, on the paid-gift tab while a list request waits.
    bool OnRButtonUp(CsPoint kPos) override;
    bool OnEscape() override
    {
        Close(true);
        return true;
    }

    // --- IUIContentObserver: no notification is drawn ---
    void Notify(const int&, ContentsStream&) override {}

    // --- the actions of the mouse pass (the tests call them too) ---
    // Registers the list requests: 16 and 39 on the paid-gift tab, 39 only on the compensation tab.
    void Refresh();
    // The receive-all button of the shown tab.
    void ReceiveAll();
    // The receive button of a row (0-4) of the shown tab.
    void ReceiveRow(int nRow);
    void SelectTab(int nTab);

    // The rows of the shown tab as the drawing shows them (Render runs it first): all hidden, then those
    // with an entry shown with their day text, and their item ids remembered.
    void LayoutRows();

    // --- what tests read ---
    ItemRewardContents* GetContents() const { return m_kContents; }
    int GetTab() const;
    int GetFirstKey() const;  // the scroll position
    cScrollBar* GetScrollBar() const { return m_pScroll; }
    cButton* GetRefreshButton() const { return m_pRefresh; }
    cButton* GetReceiveAllButton() const { return m_pReceiveAll; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetRowButton(int nRow) const { return m_aRow[static_cast<size_t>(nRow)].pReceive; }
    // A row's day text as the last drawing set it, and whether it was shown.
    std::wstring GetRowText(int nRow) const;
    bool IsRowShown(int nRow) const;
    uint32_t GetRowItem(int nRow) const { return m_aRow[static_cast<size_t>(nRow)].nItemID; }
    // The day text of an end time against the server time: the expiration text from 1 s past on, else the
    // whole days left.
    static std::wstring DayText(int64_t nEndTime, int64_t nServerTime);
    // The list requests wait for the server's answer (pending 16 or 39).
    static bool IsListRequestWaiting();
    // An NPC window is open or the player's partner fights.
    static bool IsBlocked();

private:
    struct sROW
    {
        cButton* pReceive = nullptr;
        cText* pDays = nullptr;
        uint32_t nItemID = 0;
        CsRect kIcon;
    };

    void BuildRows();
    void OnRefreshClick(UI::UIEventMng* pSender, void* pData);
    void HideRows();
    void ShowRow(int nRow, int64_t nEndTime);
    // The reward of a compensation row, or null (no entry, reward id 0 or no reward record).
    const CsRewardMng::sINFO* RewardOfRow(int nRow) const;
    // The mouse passes of the rows of each tab.
    void UpdatePaidRows();
    void UpdateCompensationRows();
    // The scroll range follows the size of the shown list.
    void SetScrollRange(size_t nEntries);
    void SetRowTooltip(int nRow, uint32_t nItemID, const cItemData* pItem);
    CsPoint RowOrigin(int nRow) const { return {m_kRowOrigin.x, m_kRowOrigin.y + kRowStep * nRow}; }

    ContentsBinding<ItemRewardContents> m_kContents{this, {}};
    cButton* m_pClose = nullptr;
    cButton* m_pRefresh = nullptr;
    cButton* m_pReceiveAll = nullptr;
    cScrollBar* m_pScroll = nullptr;
    cRadioButton* m_pTabs = nullptr;
    CsPoint m_kRowOrigin;
    std::array<sROW, kRows> m_aRow{};
};

// Closes the gift storage window through the window manager.
void CloseGiftStorage();
