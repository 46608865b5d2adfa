#pragma once
// The egg trade model (content 24), shared by the egg scan window (58), which turns scannable items into
// random result items for a fee, and the egg sell window (57), which sells eggs for money. It sends nothing
// and notifies no observer: the windows read and write its fields, and the server's answers reach it as
// game events that it applies to the player's inventory and money.
//
// What a window does with it:
//   - registering an item: CopyFromInventory (index) takes the bag slot's whole record (its count bits
//     hold the number to scan or sell); then LockScanSlot / LockSellSlot (index) lock that bag position
//     for the pending request. The scan window also sets the fee of one scan (SetScanFee).
//   - while working: GetRegistered* read the record; SetRegisteredCount / DecreaseRegistered change the
//     count still to do (0 empties the record).
//   - closing: ClearRegistered and UnlockScanSlot / UnlockSellSlot; the scan window also ClearResults.
//   - drawing the scan window: GetResult (0-4), the last five scan results oldest first, each with the
//     window-local rectangle it is drawn in (the rectangles never move).
//   - SetInventoryEnabled dims or undims the bag windows that are shown while a request is pending.
//
// The answers: event 146 (one scan result, fired only while the scan window is shown) builds the result
// record, prints its message and stores it; 147 (a scan accepted) takes the fee from the money and one
// item from the scan-locked slot; 148 (a sale accepted) prints 20083, adds the money and empties the
// sell-locked slot. A lock index the window has forgotten is kNoLock (-1): an answer arriving after the
// window closed changes no bag slot. Main thread only. Files: OvrelContents.cpp (the record, locks,
// results), OvrelContents_events.cpp (events 146-148).

#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/cItemData.h"
#include "client/ui/UITypes.h"

#include <array>
#include <cstdint>
#include <memory>

class AdaptCommunityContesnt;

class OvrelContents : public IUIContentSubject<OvrelContents>
{
public:
    static constexpr int kContentsID = CONTENTS_OVREL;
    static constexpr int kResultCount = 5;
    static constexpr int32_t kNoLock = -1;
    static constexpr int32_t kMoneyItemType = 88;  // a scan result of this kind is money: count x 1000
    static constexpr uint64_t kMoneyPerUnit = 1000;
    // Messages.
    static constexpr int kMsgScanMoney = 20097;  // name, money
    static constexpr int kMsgScanItems = 20096;  // name, count
    static constexpr int kMsgScanItem = 20095;   // name
    static constexpr int kMsgSold = 20083;       // money

    // One scan result and the scan window's rectangle (window-local) it is drawn in.
    struct sRESULT
    {
        CsRect kRect;
        cItemData kItem{};
    };

    OvrelContents();            // subscribes to events 146-148; the result rectangles placed
    ~OvrelContents() override;  // the subscriptions and the community view go

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // Binds a new community view to content 33; false when that binding fails (nothing here reads it).
    bool ConnectContents(ContentsSystem* pRegistry) override;
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    // --- the registered item ---
    cItemData* GetRegistered() { return &m_kRegistered; }
    bool HasRegistered() const { return m_kRegistered.m_nType != 0; }
    uint32_t GetRegisteredItem() const { return m_kRegistered.GetId(); }
    uint32_t GetRegisteredCount() const { return m_kRegistered.GetCount(); }
    void SetRegisteredCount(uint32_t nCount);
    // Takes n from the count; the record is zeroed at 0.
    void DecreaseRegistered(uint32_t n) { m_kRegistered.DecreaseCount(n); }
    void ClearRegistered() { m_kRegistered = cItemData{}; }
    // The record becomes a copy of the bag slot (zeroed for an index outside the bag).
    void CopyFromInventory(int32_t nIndex);

    // --- the locked bag positions ---
    void LockScanSlot(int32_t nIndex) { Lock(m_nScanLock, nIndex); }
    void LockSellSlot(int32_t nIndex) { Lock(m_nSellLock, nIndex); }
    // Unlocks the stored position and forgets it (kNoLock); nothing when none is stored.
    void UnlockScanSlot() { Unlock(m_nScanLock); }
    void UnlockSellSlot() { Unlock(m_nSellLock); }
    int32_t GetScanLock() const { return m_nScanLock; }
    int32_t GetSellLock() const { return m_nSellLock; }

    // --- the fee of one scan ---
    void SetScanFee(int64_t nFee) { m_nScanFee = nFee; }
    int64_t GetScanFee() const { return m_nScanFee; }

    // --- the scan results ---
    // A copy of slot i (0-4); an empty one outside.
    sRESULT GetResult(int i) const;
    // Slot i's item where it lies (the tooltip reads it while shown); null outside.
    cItemData* GetResultItem(int i);
    // Empties the five items; the rectangles stay.
    void ClearResults();
    // The first empty slot takes the record; with all five full the older ones move up and the last takes it.
    void StoreResult(const cItemData& kItem);

    // Enables or disables the bag windows (50) of the player's pages that are shown; hidden ones stay.
    static void SetInventoryEnabled(bool bEnable);

private:
    static void Lock(int32_t& nStored, int32_t nIndex);
    static void Unlock(int32_t& nStored);
    void OnScanEntry(void* pPayload);  // 146
    void OnScanBegin(void* pPayload);  // 147
    void OnSold(void* pPayload);       // 148

    std::array<sRESULT, kResultCount> m_akResults{};
    cItemData m_kRegistered{};
    int32_t m_nScanLock = kNoLock;
    int32_t m_nSellLock = kNoLock;
    int64_t m_nScanFee = 0;
    std::unique_ptr<AdaptCommunityContesnt> m_pCommunity;
};
