#pragma once
// The consignment storage window (type 76, "UnionStore"): the takings and the goods of the player's
// consignment shop, the withdrawal of the open shop and the collection of everything into the bag. It
// reads UnionStoreContents (27) every frame and observes no notification.
//
// Eighteen cells (six columns, three rows) show the first 18 stored records; later records have no cell
// and are neither drawn nor hovered. After a collection the collect button waits the collect delay.
// The game protocol's answers reach the shown window through the windows port (FindShown).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/commerce/UnionStoreContents.h"
#include "client/windows/system/cMoneyIF.h"

#include <array>
#include <cstdint>
#include <memory>

class cButton;

class cUnionStore : public cBaseWindow, public IUIContentObserver<UnionStoreContents>
{
public:
    static constexpr int kWindowType = WT_UNION_STORE;
    static constexpr int kWidth = 279;
    static constexpr int kHeight = 261;
    static constexpr int kDesignX = 150;
    static constexpr int kDesignY = 165;
    static constexpr int kSlotRecords = 70;
    static constexpr int kColumns = 6;
    static constexpr int kRows = 3;
    static constexpr int kPlacedSlots = kColumns * kRows; // the cells that have a place
    static constexpr CsPoint kFirstSlot{21, 66};
    static constexpr int kSlotStepX = 41;
    static constexpr int kSlotStepY = 40;
    static constexpr int kSlotSize = 32;
    static constexpr CsPoint kMoneyAt{69, 192};
    static constexpr uint32_t kCollectDelay = 3000; // milliseconds between two collections
    static constexpr uint32_t kAnswerDone = 100;
    static constexpr uint32_t kAnswerEmpty = 0;
    static constexpr int kMsgNoRoom = 11015;

    cUnionStore() = default;
    ~cUnionStore() override; // the stored records are emptied with the window

    // --- cBaseWindow ---
    bool BindContents() override; // false without content 27
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void OnDie() override { Close(false); }
    void OnUnlockAll() override { Close(false); }
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    void OnFlowChange() override { Close(false); }
    bool OnDropIcon(int, int, int) override { return false; }
    bool OnEscape() override
    {
        Close(true);
        return true;
    }

    // --- IUIContentObserver (no notification is registered) ---
    void Notify(const int&, ContentsStream&) override {}

    // --- the answers of the game protocol ---
    // The storage list (1523): enabled again unless a collection waits; code 0 clears the has-contents
    // flag, 100 sets it.
    void OnListAnswer(uint32_t nCode);
    // The collection (1521): enabled again and no longer waiting; with 100 the collect button waits the
    // delay and the money (and any records) move to the bag; goods that did not fit keep the storage
    // marked and print 11015.
    void OnCollectAnswer(uint32_t nCode);
    // The withdrawal (1517, 99 and 100): disabled while the list is asked again.
    void OnWithdrawAnswer();
    bool IsCollectPending() const { return m_bCollectPending; }
    bool HasContents() const { return m_bHasContents; }

    // The window while it is shown, else null.
    static cUnionStore* FindShown();

    // --- what tests read ---
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetWithdrawButton() const { return m_pWithdraw; }
    cButton* GetCollectButton() const { return m_pCollect; }
    cMoneyIF* GetMoneyWidget() const { return m_pMoney.get(); }
    uint32_t GetNextCollectTime() const { return m_nNextCollect; }
    // The window-local rectangle of a cell; empty for a cell without a place.
    const sSLOT_RECT& GetSlot(int nIndex) const { return m_akSlots[static_cast<size_t>(nIndex)]; }
    // The stored records the cells show, in order (at most kPlacedSlots; empty records skipped).
    int CountShownRecords() const;
    // The withdraw and collect clicks (the mouse pass calls them).
    void Withdraw();
    void Collect();

private:
    // The stored record of a placed cell holding an item, else null.
    const cItemData* ShownRecord(int nIndex) const;
    void ShowTooltip(int nIndex, const cItemData& kItem);

    ContentsBinding<UnionStoreContents> m_kModel{this, {}};
    cButton* m_pClose = nullptr;
    cButton* m_pWithdraw = nullptr;
    cButton* m_pCollect = nullptr;
    std::unique_ptr<cMoneyIF> m_pMoney; // owned
    std::array<sSLOT_RECT, kSlotRecords> m_akSlots{};
    uint32_t m_nNextCollect = 0;
    uint32_t m_nCollectDelay = 0;
    bool m_bCollectPending = false;
    bool m_bHasContents = false;
};
