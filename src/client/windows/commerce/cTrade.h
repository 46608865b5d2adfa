#pragma once
// The player trade window (type 77, "Trade"): the partner's offer on the left half, the player's own on
// the right, five item slots and a money amount per side, the lock, unlock and trade buttons and a chat
// panel with the lines the two traders exchange. Opened by the trade model (CTradeContents) when a trade
// starts and closed by its reset; it observes the model and sends everything through it. The close
// button, Esc, a lost partner and walking away ask the model to cancel, and the window closes on the
// server's answer.

#include "client/shell/contents/ContentsBinding.h"
#include "client/table/cItemData.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/commerce/CTradeContents.h"

#include <array>
#include <cstdint>
#include <memory>

class cButton;
class cListBox;
class cMoneyIF;
class cScrollBar;
class cSprite;

class cTrade : public cBaseWindow, public IUIContentObserver<CTradeContents>
{
public:
    static constexpr int kWindowType = CTradeContents::kWindowType;
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 485;
    static constexpr int kDesignX = 210;
    static constexpr int kDesignY = 77;
    static constexpr int kSlotSize = 32;
    static constexpr int kChatWrap = 420;
    static constexpr uint64_t kMoneyCap = 999999999ULL;
    static constexpr CsPoint kPartnerMoneyAt{45, 291};
    static constexpr CsPoint kMyMoneyAt{270, 291};

    // One slot as the window shows it: a copy of the offered item, its rectangle (window coordinates)
    // with the hover state, and the item's name line.
    struct sSLOT
    {
        cItemData kItem{};
        sSLOT_RECT kRect;
        std::unique_ptr<cStringList> pName;
    };

    cTrade() = default;
    ~cTrade() override;

    // --- cBaseWindow ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnExtraClose() override { CloseTrade(); }
    bool OnRButtonUp(CsPoint kPos) override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override
    {
        CloseTrade();
        return true;
    }

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- what tests read ---
    cButton* GetTradeButton() const { return m_pTrade; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetLockButton() const { return m_pLock; }
    cButton* GetUnlockButton() const { return m_pUnlock; }
    cButton* GetMoneyButton() const { return m_pMoneyButton; }
    cSprite* GetMyMask() const { return m_pMyMask; }
    cSprite* GetPartnerMask() const { return m_pPartnerMask; }
    cMoneyIF* GetMyMoney() const { return m_pMyMoney.get(); }
    cMoneyIF* GetPartnerMoney() const { return m_pPartnerMoney.get(); }
    cListBox* GetChatList() const { return m_pChat; }
    const sSLOT& GetMySlot(int nSlot) const { return m_aMine[static_cast<size_t>(nSlot)]; }
    const sSLOT& GetPartnerSlot(int nSlot) const { return m_aPartner[static_cast<size_t>(nSlot)]; }
    // The money button: the money dialog for the own offer, unless locked or open already.
    void OpenMoneyDialog();

private:
    using SlotRow = std::array<sSLOT, CTradeContents::kSlotCount>;

    // The buttons' actions.
    void CloseTrade();
    void ConfirmTrade();
    void LockOffer();
    void UnlockOffer();
    void MakeSlots();
    void ShowLocks();
    void ShowItem(SlotRow& kRow, const CTradeContents::sITEM* pEntry, int nSlot);
    static void ClearItem(SlotRow& kRow, int nSlot);
    void AddChatLine(ContentsStream& kStream);
    void RenderRow(SlotRow& kRow, CsPoint kRoot);
    // Step 5 of the mouse pass: the hover states and the tooltips; true when a slot is hovered.
    bool HoverSlots(CsPoint kLocal);
    void ShowTooltips(sSLOT& kSlot);
    // False when the partner is gone, too far away or the own tamer fights; the trade is then cancelled,
    // once per trade.
    bool CheckPartner();

    ContentsBinding<CTradeContents> m_kModel{
        this,
        {CTradeContents::NOTIFY_MY_MONEY, CTradeContents::NOTIFY_MY_ITEM_PLACED, CTradeContents::NOTIFY_MY_ITEM_REMOVED,
         CTradeContents::NOTIFY_PARTNER_MONEY, CTradeContents::NOTIFY_PARTNER_ITEM_PLACED,
         CTradeContents::NOTIFY_PARTNER_ITEM_REMOVED, CTradeContents::NOTIFY_LOCK, CTradeContents::NOTIFY_CHAT,
         CTradeContents::NOTIFY_MY_CONFIRM}};
    cButton* m_pTrade = nullptr;
    cButton* m_pClose = nullptr;
    cButton* m_pLock = nullptr;
    cButton* m_pUnlock = nullptr;
    cSprite* m_pMyMask = nullptr;
    cSprite* m_pPartnerMask = nullptr;
    std::unique_ptr<cMoneyIF> m_pMyMoney;
    std::unique_ptr<cMoneyIF> m_pPartnerMoney;
    cButton* m_pMoneyButton = nullptr;
    cListBox* m_pChat = nullptr;
    cScrollBar* m_pChatScroll = nullptr;
    SlotRow m_aMine;
    SlotRow m_aPartner;
    // The model's trade serial when the window last asked for the cancel; one request per trade.
    int64_t m_nCancelAskedFor = -1;
};
