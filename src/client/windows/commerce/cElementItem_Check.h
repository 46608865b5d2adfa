#pragma once
// The element check window (type 73, "ElementItemCheck"): the player puts an element item (item types
// 120-127) whose rate byte is still 0 into the window, pays half its element value and watches a 3.5 s
// bar; then the check goes to the server through the pending-request table (kind 2, packet 3929) and the
// answer (OnCheckResult, through the world's hook) shows the analysed item. While the window exists the
// type-77/subtype-6 items are locked. Opened by the element NPC's talk menu (SetNpc), by a check tool
// item (open value = its inventory index) or by the server.

#include "client/network/port/WindowTypes.h"
#include "client/table/cItemData.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/system/cMoneyIF.h"

#include <array>
#include <cstdint>
#include <memory>

class CNpc;
class cButton;
class cInventoryItemTaker;

class cElementItem_Check : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_ELEMENT_CHECK;
    // RegisterWindow's role: the bag's item taker while this window is in use (ElementItemWindows.cpp).
    static cInventoryItemTaker* ItemTaker();
    static constexpr float kScanTime = 3.5f;  // seconds the bar runs before the request goes out
    static constexpr int kBarRange = 3500;
    static constexpr float kNpcRange = 500.0f;
    static constexpr int kToolType = 77;
    static constexpr int kToolSubType = 6;
    static constexpr int kMsgBusy = 10004;
    static constexpr int kMsgNotElement = 11014;
    static constexpr int kMsgAnalysed = 11025;
    static constexpr int kSupplements = 2;

    cElementItem_Check() = default;
    ~cElementItem_Check() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override;  // the reset, then no NPC window
    void Destroy() override;
    void Create(int nValue) override;
    void OnDie() override;
    void OnExtraClose() override;
    void OnUnlockAll() override;  // releases the examined item and the supplements
    bool Close(bool bSound = true) override;  // refused while the check waits for the server
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    void OnFlowChange() override { Close(false); }
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override;

    // --- operations ---
    // The NPC the talk menu opened the window for (null: none); range 500 of it keeps the window open.
    void SetNpc(CNpc* pNpc) { m_pNpc = pNpc; }
    // Whether the inventory item may be examined: 10004 while scanning or waiting, 11014 for a type
    // outside 120-127, 11025 for an analysed item.
    bool CanAcceptItem(int nIndex) const;
    // Examines the inventory item: locked, copied, its cost shown (red with the analyse button off when
    // the money is short).
    void SetItem(int nIndex);
    // The server answered the check: supplements used, the copy refreshed, the done button and the
    // tamer's celebration.
    void OnCheckResult();
    // The analyse, cancel and done clicks (the mouse pass calls them).
    void StartScan();
    void CancelScan();
    void Finish();

    // --- state ---
    bool IsScanning() const { return m_bScanning; }
    static bool IsWaiting();  // the check request (pending kind 2) waits for the server
    float GetElapsed() const { return m_fElapsed; }
    int32_t GetOpenValue() const { return m_nOpenValue; }
    int32_t GetItemIndex() const { return m_nItemIndex; }
    const cItemData& GetItem() const { return m_kItem; }
    bool HasItem() const { return m_kItem.m_nType != 0; }
    uint64_t GetCost() const { return m_nCost; }
    bool IsCostShort() const { return m_bCostShort; }
    cButton* GetCurrentButton() const { return m_pCurrent; }
    cButton* GetDoneButton() const { return m_pDone; }
    cButton* GetAnalyseButton() const { return m_pAnalyse; }
    cButton* GetCancelButton() const { return m_pCancel; }
    cButton* GetCloseButton() const { return m_pClose; }
    cMoneyIF* GetCostWidget() const { return m_pCost.get(); }
    cProgressBar* GetBar() const { return m_pBar.get(); }
    CNpc* GetNpc() const { return m_pNpc; }
    static CsRect ItemRect() { return {20, 47, 52, 79}; }

private:
    void Reset();
    void ReleaseItems();  // unlocks the examined item and the supplements and clears them
    void SendRequest();
    void SetProgress(int nValue);
    void SetCurrent(cButton* pButton);

    cButton* m_pDone = nullptr;     // the three share a place; only the current one is shown
    cButton* m_pAnalyse = nullptr;
    cButton* m_pCancel = nullptr;
    std::unique_ptr<cMoneyIF> m_pCost;    // owned
    std::unique_ptr<cSprite> m_pBarFill;  // owned
    std::unique_ptr<cProgressBar> m_pBar; // owned
    cButton* m_pClose = nullptr;
    CNpc* m_pNpc = nullptr;
    cButton* m_pCurrent = nullptr;
    cItemData m_kItem{};
    int32_t m_nItemIndex = 0;
    std::array<cItemData, kSupplements> m_akSupplement{};
    std::array<int32_t, kSupplements> m_anSupplementIndex{};
    sSLOT_RECT m_kItemRect{};
    std::array<sSLOT_RECT, kSupplements> m_akSupplementRect{};
    bool m_bScanning = false;
    float m_fElapsed = 0.0f;
    int32_t m_nOpenValue = 0;
    uint64_t m_nCost = 0;
    bool m_bCostShort = false;
};
