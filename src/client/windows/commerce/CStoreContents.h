#pragma once
// The NPC store model (content 17): the goods an NPC sells (built from its function record and the item
// table), what the player can pay for, the purchase, sale and buy-back requests (3915, 3916, 3978, opened
// with 3979) and the answers to them, and the items sold during the visit that can be bought back (at
// most 6 once a sale adds one). Its window is cStore (55).
//
// Store kinds (the NPC type the talk menu passes): 1 and 8 cost money, 9 Tollix units (the item of type
// 161), 12 a currency item the goods' record names, 14 the requirements of the exchange table. Any other
// kind opens nothing.
//
// Game events: 83 opens (payload sOPEN); while open 84 (the count dialog's item copy), 85 (int32 index,
// count), 87 (net::sSTORE_BUY), 88 (net::sSTORE_SELL), 94 (int32* inventory index), 30 and 31; from the
// first open request on 90 (std::vector<cItemData>), 92 (net::sCONSIGN_RESULT), 93 (uint32 result).
// Notifications: 0 (the window takes input again), 1 (the goods were built), 3 and 4 (a buy-back entry
// removed / added: stream item id, count), 5 (money or currency counts changed). Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/CsItemMng.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNpc;
class cData_Inven;
struct cItemData;

class CStoreContents : public IUIContentSubject<CStoreContents>
{
public:
    static constexpr int kContentsID = CONTENTS_STORE;
    static constexpr int kWindowType = WT_STORE;
    static constexpr float kNpcRange = 500.0f;
    static constexpr uint32_t kBuyBackTab = 999;
    static constexpr size_t kBuyBackKept = 5; // a sale drops the oldest entry while more are held
    static constexpr uint32_t kUnlimited = 32000;

    enum eKIND : int { KIND_MONEY = 1, KIND_MONEY_B = 8, KIND_TOLLIX = 9, KIND_CURRENCY = 12, KIND_EXCHANGE = 14 };
    enum eEVENT : int {
        EVENT_OPEN = 83,
        EVENT_BUY = 84,
        EVENT_SELL = 85,
        EVENT_BOUGHT = 87,
        EVENT_SOLD = 88,
        EVENT_BUY_BACK_LIST = 90,
        EVENT_BOUGHT_BACK = 92,
        EVENT_FAILED = 93,
        EVENT_SELL_STACK = 94,
        EVENT_ITEM_CHANGED = 30,
        EVENT_MONEY_CHANGED = 31,
    };
    enum eNOTIFY : int {
        NOTIFY_ENABLE = 0,
        NOTIFY_GOODS = 1,
        NOTIFY_BUY_BACK_REMOVED = 3,
        NOTIFY_BUY_BACK_ADDED = 4,
        NOTIFY_MONEY = 5,
    };
    enum eMESSAGE : int {
        MSG_WAITING = 10019,
        MSG_NO_MONEY = 11003,
        MSG_NO_ROOM = 11015,
        MSG_NOT_SELLABLE = 11017,
        MSG_NOT_AN_ITEM = 11018,
        MSG_BOUGHT = 11020,
        MSG_SOLD = 11022,
        MSG_CONFIRM_SALE = 11028,
        MSG_SHORT = 11040,
        MSG_SPENT = 11045,
        MSG_SHORT_TOLLIX = 11046,
    };
    static constexpr int kResultNoRoom = 7;
    static constexpr int kSoundBought = 12;
    static constexpr int kSoundSold = 14;

    // Event 83's payload.
    struct sOPEN
    {
        CNpc* pNpc = nullptr;
        int nKind = 0;
    };

    struct sREQUIREMENT
    {
        uint32_t nItemID = 0;
        uint32_t nCount = 0;
        std::wstring kName;
    };
    // A goods or buy-back entry: the common part, then the part of the store kind.
    struct sStoreEntry
    {
        std::wstring kName;
        uint32_t nItemID = 0;
        uint32_t nCount = 1;
        uint32_t nTab = 0;
        uint32_t nSalePrice = 0; // for one
        uint32_t nGrade = 0;
        uint32_t nPrice = 0;     // kinds 1/8 money, 9 Tollix units, 12 currency units
        uint32_t nCurrencyItem = 0; // kinds 9 and 12
        std::wstring kCurrencyName; // kinds 9 and 12
        std::vector<sREQUIREMENT> kRequirements; // kind 14
    };
    using EntryList = std::vector<std::unique_ptr<sStoreEntry>>;

    CStoreContents();
    ~CStoreContents() override;

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override { Reset(); }
    void OnGameLeave() override { Reset(); }

    // --- accessors ---
    int GetStoreKind() const { return m_nKind; }
    CNpc* GetNpc() const { return m_pNpc; }
    cData_Inven* GetInventory() const { return m_pInven; }
    uint32_t GetNpcID() const;
    int GetSelectIndex() const { return m_nSelectIndex; }
    void SetSelectIndex(int nIndex) { m_nSelectIndex = nIndex; }
    std::vector<sStoreEntry*> GetItemList() const;
    const EntryList& GetBuyBackList() const { return m_kBuyBack; }
    sStoreEntry* GetEntryAt(int n) const;
    sStoreEntry* FindEntry(uint32_t nItemID) const;
    sStoreEntry* FindBuyBack(uint32_t nItemID, uint32_t nCount) const;
    // The player's money, Tollix units or currency units as the open store counts them.
    static uint64_t GetMoney();
    static uint32_t GetTollixCount();
    static uint32_t GetItemCount(uint32_t nItemID);
    // The Tollix currency item's id; 0 when the table registers none.
    static uint32_t GetTollixItem();

    // --- what the window does ---
    uint32_t GetMaxBuyCount(uint32_t nItemID) const;
    // Purchase step 1: the checks, then the count dialog (owner 55, mode 3).
    void SelectGoods(uint32_t nItemID);
    // The checks before a sale; the refusal is shown.
    bool CanSell(int nInvenIndex) const;
    // The sale's confirmation 11028 for nCount units of the slot (index and count kept in the box).
    void ConfirmSale(int nInvenIndex, uint32_t nCount) const;
    void RequestBuyBack(uint32_t nItemID, uint32_t nCount);
    // Ends the visit: the NPC's closing animation and the reset.
    void CloseStore();
    // Forgets the visit: kind 0, no NPC or inventory, both lists emptied, a pending sale's lock released.
    void Reset();

private:
    void OnOpen(void* pPayload);
    void OnBuy(void* pPayload);
    void OnSell(void* pPayload);
    void OnBought(void* pPayload);
    void OnSold(void* pPayload);
    void OnSellStack(void* pPayload);
    void OnBuyBackList(void* pPayload);
    void OnBoughtBack(void* pPayload);
    void OnFailed(void* pPayload);
    void OnMoneyChanged(void* pPayload);

    bool BuildGoods(CNpc& kNpc, int nKind);
    std::unique_ptr<sStoreEntry> MakeEntry(const CsItemMng::sINFO& kItem, int nKind, uint32_t nNpcID) const;
    const CsItemMng::sEXCHANGE* FindExchange(uint32_t nItemID) const;
    static std::unique_ptr<sStoreEntry> MakeBuyBackEntry(uint32_t nItemID, uint32_t nCount);
    void AddBuyBack(uint32_t nItemID, uint32_t nCount);
    void RemoveBuyBack(uint32_t nItemID, uint32_t nCount);
    void NotifyEmpty(int nNotifyID);
    void NotifyItem(int nNotifyID, uint32_t nItemID, uint32_t nCount);
    void ReleaseSaleLock();
    static bool WindowShown();

    int m_nKind = 0;
    CNpc* m_pNpc = nullptr;
    cData_Inven* m_pInven = nullptr;
    int m_nSelectIndex = 0;
    int m_nLockedPos = -1; // the inventory position a pending sale locked
    EntryList m_kGoods;
    EntryList m_kBuyBack;
};
