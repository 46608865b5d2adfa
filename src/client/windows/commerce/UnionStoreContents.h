#pragma once
// The consignment storage model (content 27): where the player's consignment shop keeper stands while the
// shop is open, and the shop's storage (the takings and the goods that came back unsold) that the player
// collects at the storage window (cUnionStore, 76). It never notifies: its window reads it every frame.
// Code below the windows asks it through AdaptUnionStore (IUnionStoreQuery::HasShop).
//
// Game events (heard for the whole run):
//   298 cItemData             a copy is appended to the stored records
//   299 int64 (two int32)     the stored money
//   300 net::sUNION_STORE_INFO the location (map, x, y, channel), then the keeper lookup with the shop kind
//   301 int32 shop kind       the keeper lookup
//   302, 303 none             the location becomes "none"
//   304 none                  money 0 and every stored record deleted
//   305 int32*                filled with the shop map
//   306 float[2]              filled with the keeper's x and y
//   307 int32*                filled with the keeper model
// Main thread only.

#include "client/shell/contents/AdaptUnionStore.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/cItemData.h"
#include "client/world/playerdata/sMONEY.h"

#include <cstdint>
#include <vector>

class UnionStoreContents : public IUIContentSubject<UnionStoreContents>, public IUnionStoreQuery
{
public:
    static constexpr int kContentsID = CONTENTS_UNION_STORE;
    static constexpr int32_t kKeepKeeper = -1; // the shop kind that leaves the keeper model as it is

    enum eEVENT : int {
        EVENT_ITEM = 298,
        EVENT_MONEY = 299,
        EVENT_LOCATION = 300,
        EVENT_KEEPER = 301,
        EVENT_CLOSED = 302,
        EVENT_RESET = 303,
        EVENT_CLEAR = 304,
        EVENT_ASK_MAP = 305,
        EVENT_ASK_POSITION = 306,
        EVENT_ASK_KEEPER = 307,
    };
    enum eREQUEST : int {
        REQUEST_LIST = 0,     // 1523: the storage contents
        REQUEST_WITHDRAW = 1, // 1517: the own consignment shop ends
        REQUEST_COLLECT = 2,  // the stored records emptied, then 1521
    };

    UnionStoreContents();
    ~UnionStoreContents() override;

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    // --- IUnionStoreQuery ---
    bool HasShop() const override { return m_nShopMap != 0; }

    // --- the storage ---
    int GetItemCount() const { return static_cast<int>(m_kItems.size()); }
    const cItemData* GetItem(int nIndex) const; // null outside 0 .. count - 1
    sMONEY GetMoney() const { return m_kMoney; }
    // Tera = total / 1,000,000, mega = (total mod 1,000,000) / 1000, bit = total mod 1000.
    void SetMoney(uint64_t nTotal);
    void ClearItems() { m_kItems.clear(); }

    // --- the shop's place (map 0: no consignment shop open) ---
    int32_t GetShopMap() const { return m_nShopMap; }
    float GetShopX() const { return m_fShopX; }
    float GetShopY() const { return m_fShopY; }
    int32_t GetShopChannel() const { return m_nShopChannel; }
    int32_t GetKeeperModel() const { return m_nKeeperModel; }

    // Sends the request of the kind (eREQUEST); false without a game connection or for another kind.
    bool Request(int nKind);
    // The collection succeeded: the stored money goes to the player's money (with the achievement
    // report) and becomes 0; each stored record holding an item goes into the bag, a record whose goods
    // did not all fit keeps the count left over, the others are cleared to zero bytes. True when some
    // goods did not fit.
    bool MoveAllToInventory();

private:
    void OnItem(void* pPayload);
    void OnMoney(void* pPayload);
    void OnLocation(void* pPayload);
    void OnKeeper(void* pPayload);
    void OnClosed(void* pPayload);
    void OnClear(void* pPayload);
    void OnAskMap(void* pPayload);
    void OnAskPosition(void* pPayload);
    void OnAskKeeper(void* pPayload);

    void SetNoLocation();
    // The base settings' shop kind names the keeper's creature; the creature table's record of it gives
    // the keeper model. A missing record, or kind -1, leaves the keeper model unchanged.
    void LookUpKeeper(int32_t nShopKind);

    std::vector<cItemData> m_kItems;
    sMONEY m_kMoney;
    int32_t m_nShopMap = 0;
    float m_fShopX = 0.0f;
    float m_fShopY = 0.0f;
    int32_t m_nShopChannel = 0;
    int32_t m_nKeeperModel = 0;
};
