#pragma once
// The set-up of the consignment storage tests: a live game connection (the loopback server records what
// is sent), the window manager on a 1024 x 768 screen with the commerce windows, a cursor, the tooltips,
// the contents registry holding the storage model, the player data with an open bag, the client clock,
// and the tables written by the test: items kGem (stack 10) and kOre (stack 999); the base settings'
// shop kinds kShopKind (keeper creature kKeeper, which the creature table holds) and kStrayKind (a
// creature the table lacks).

#include "StoreTestSupport.h"

#include "client/table/CsBaseMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/windows/commerce/UnionStoreContents.h"
#include "support/client/FakeClientClock.h"

#include <cstdint>
#include <memory>
#include <vector>

class cUnionStore;

namespace test {

class UnionStoreTest : public FontTest
{
public:
    static constexpr int32_t kGem = 7201;
    static constexpr int32_t kOre = 7202;
    static constexpr int32_t kFiller = 7299;
    static constexpr int32_t kShopKind = 3;
    static constexpr int32_t kStrayKind = 4;
    static constexpr uint32_t kKeeper = 31001;
    static constexpr uint32_t kMissingCreature = 31999;

protected:
    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    // Event 298 with a record of the item and count (item and count 0: an empty record).
    static void Store(int32_t nItem, uint32_t nCount);
    // Event 300 for a shop on the map.
    static void Place(int32_t nMap, float fX, float fY, int32_t nChannel, int32_t nShopKind);
    void Give(int nSlot, int32_t nItem, uint32_t nCount); // count 0 empties the slot
    void FillInventory();
    uint32_t Owned(int32_t nItem) const;
    uint64_t PlayerMoney() const;
    void SetPlayerMoney(uint64_t nMoney);
    // Opens window 76 (its creation asks for the list, 1523, which the test takes from the server).
    cUnionStore& OpenWindow();
    static cUnionStore* Window();
    // Closes window 76 and runs a manager pass, which deletes the closed window.
    static void CloseWindow();
    std::vector<int>& Printed() { return m_pPrinted->kPrinted; }

    StoreConnection m_kNet;
    UnionStoreContents* m_pModel = nullptr;
    std::unique_ptr<FakeClientClock> m_pClock;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted;

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::WindowCreator m_pSavedCreator{};
    TempDir m_kTables;
    CsItemMng m_kItems;
    CsBaseMng m_kBase;
    CsPelkoMng m_kCreatures;
    CsItemMng* m_pSavedItems = nullptr;
    CsBaseMng* m_pSavedBase = nullptr;
    CsPelkoMng* m_pSavedCreatures = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
