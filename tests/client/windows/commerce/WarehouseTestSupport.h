#pragma once
// The fixture of the warehouse tests: a live game connection (the loopback server records the move
// requests; a test applies a received move through the player data as its answer would), the window
// manager on a 1024 x 768 screen with the commerce windows and a stub gift storage window (133), the
// cursor, the tooltips, the contents registry holding the warehouse model (content 8), the player data
// bound to it, an NPC manager for the interaction kind, a character seam placing the tamer and the
// partner, and the item and base tables written by the test: warehouse maximum 70, shared maximum 14.
//
// Items (max stack 10 unless said): kStone (20), kWood (500), kOre (600), kTimeItem (type 173 with time
// kind 3), kSword (type 21, stack 1).

#include "client/shell/contents/ContentsSystem.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/commerce/WareHouseContents.h"
#include "client/windows/commerce/cWarehouse.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include "support/client/FakeCharacters.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"
#include "support/ui/FontTestSupport.h"

#include <cstdint>
#include <memory>
#include <vector>

class cInventoryItemTaker;

namespace test {

enum : uint32_t {
    kStone = 20,
    kWood = 500,
    kOre = 600,
    kTimeItem = 17301,
    kSword = 2101,
};

class WarehouseConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::Deliver;
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::Game;
    using GameConnectionTest::ports;
    using GameConnectionTest::printed;
    using GameConnectionTest::Send;
    using GameConnectionTest::WaitDispatched;

private:
    void TestBody() override {}
};

class WarehouseTest : public FontTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The model's sizes through its events (55, 56).
    void SetSizes(uint32_t nWarehouse, uint32_t nShare);
    // A store slot (0 warehouse, 1 shared) or an inventory slot holding count units (0: empty).
    void PutStore(int nStore, int nIndex, uint32_t nItemID, uint32_t nCount);
    void PutInven(int nIndex, uint32_t nItemID, uint32_t nCount);
    const cItemData& Store(int nStore, int nIndex);
    const cItemData& Inven(int nIndex) { return *m_pData->GetInven().GetSlot(nIndex); }
    static cItemData Item(uint32_t nItemID, uint32_t nCount);
    // An item record with an end time: never stacked, merged or split.
    static cItemData Expired(uint32_t nItemID, uint32_t nCount);
    // Opens window 75 through the manager; asserts it.
    cWarehouse* OpenWindow();
    static cWarehouse* Window();
    static bool Shown();
    // One manager pass (closed windows are deleted).
    static void ManagerPass();
    // One model frame of 0.1 s: at most one sort step per store.
    void SortFrame();
    // The next frame the server receives is this move; then the player data applies it as the answer.
    void ExpectMoveAndApply(int32_t nFrom, int32_t nTo);
    std::vector<int>& Printed() { return m_kNet.printed->kPrinted; }
    size_t PrintedCount(int nCode);
    // The screen centre of a visible warehouse slot, a shared slot.
    CsPoint SlotCentre(int nSlot);
    CsPoint ShareSlotCentre(int nSlot);
    // The cursor at a screen point in a button state.
    void PointAt(CsPoint kScreen, int nButtonState = CCursor::NONE);
    CNpc& Npc();

    WarehouseConnection m_kNet;
    std::unique_ptr<GameTables> m_pTables;
    WareHouseContents* m_pModel = nullptr;
    std::unique_ptr<FakeCharacters> m_pSeam; // the tamer's place and the partner's battle state
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<CNpc> m_pNpc;
    CNpcMng m_kNpcObjects;

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::vector<std::pair<int, UI::WindowCreator>> m_kSavedCreators;
    cInventoryItemTaker* m_pSavedTaker = nullptr;
    CDataMng* m_pSavedData = nullptr;
    CNpcMng* m_pSavedNpcObjects = nullptr;
};

} // namespace test
