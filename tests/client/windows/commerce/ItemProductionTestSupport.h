#pragma once
// The set-up of the crafting tests: a live game connection (the loopback server records what is sent), the
// window manager on a 1024 x 768 screen with the commerce windows, a cursor the test moves, the tooltips,
// the contents registry holding the crafting model, the player data (inventory and money), a character
// seam placing the player's tamer, and the tables written by the test: the item table with the production
// tables of two NPCs, the NPC table and the UI texts.
//
// NPC kSmith offers one production type (1 "Arms") with categories 10 "Blades" and 20 "Bows"; category 10
// holds recipe 501 (kSword, cost 1000, kOre x2 and kWood x3) and recipe 502 (kAxe x5, cost 2,000,000,000,
// kOre x1); category 20 holds recipe 601 (kBow, cost 10). NPC kTailor offers type 2 "Cloth" with category
// 30 and recipe 701 (kCloak, cost 5, kThread x1). kStranger has an NPC record and no production table.

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsNpcMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/CItemProductionContents.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"

#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>


class cItemProductionShop;

namespace test {

// The live game connection, driven by the fixture below.
class ItemProductionConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::Deliver;

private:
    void TestBody() override {}
};

// Records the model's notifications: the ids and, for 2, the item id and count.
class ItemProductionObserver : public IUIContentObserver<CItemProductionContents>
{
public:
    explicit ItemProductionObserver(CItemProductionContents& kModel);
    ~ItemProductionObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    std::vector<int> kIds;
    std::vector<std::pair<int32_t, int32_t>> kCounts;

private:
    CItemProductionContents& m_kModel;
};

class ItemProductionTest : public FontTest
{
protected:
    // NPCs.
    static constexpr uint32_t kSmith = 90101;
    static constexpr uint32_t kTailor = 90102;
    static constexpr uint32_t kStranger = 90103;
    // Items.
    static constexpr int32_t kOre = 6001;
    static constexpr int32_t kWood = 6002;
    static constexpr int32_t kThread = 6003;
    static constexpr int32_t kSword = 6101;
    static constexpr int32_t kAxe = 6102;
    static constexpr int32_t kBow = 6103;
    static constexpr int32_t kCloak = 6104;
    // Recipes.
    static constexpr int32_t kSwordRecipe = 501;
    static constexpr int32_t kAxeRecipe = 502;
    static constexpr int32_t kBowRecipe = 601;

    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    // Event 26 for the NPC of the id, standing at the origin.
    CNpc& Npc(uint32_t nNpcID);
    void OpenAt(uint32_t nNpcID) { Fire(CItemProductionContents::EVENT_OPEN, &Npc(nNpcID)); }
    // Inventory slot i holds n units of the item (0 empties it).
    void Give(int nSlot, int32_t nItem, uint32_t nCount);
    // Every open slot holds one unit of the filler item.
    void FillInventory();
    void SetMoney(uint64_t nMoney);
    uint32_t Owned(int32_t nItem) const;
    void Mouse(CsPoint kPoint, int nState);
    static cItemProductionShop* Window();
    static bool Shown();
    std::vector<int>& Printed() { return m_pPrinted->kPrinted; }

    ItemProductionConnection m_kNet;
    CItemProductionContents* m_pModel = nullptr; // the registry's
    std::unique_ptr<ItemProductionObserver> m_pObserver;
    std::unique_ptr<FakeCharacters> m_pTamer; // the player's tamer where the test puts it
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<UITextTable> m_pTexts;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted; // the codes printed, over the connection's recorder

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::map<uint32_t, std::unique_ptr<CNpc>> m_kNpcs;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::WindowCreator m_pSavedCreator{};
    TempDir m_kTables;
    CsItemMng m_kItems;
    CsNpcMng m_kNpcTable;
    CsItemMng* m_pSavedItems = nullptr;
    CsNpcMng* m_pSavedNpcs = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
