// Dropped items: placement on the terrain with its log lines, model files, ignored slots and the
// nearest item the player may pick up.
#include "support/client/NpcTestSupport.h"

#include "client/table/CsItemMng_records.h"
#include "client/world/characters/CItem.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/FindObjectByUID16.h"

#include "support/CriticalLogCapture.h"
#include "support/client/FakeWorld.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace npc_test;

namespace {

// The one item in the fixture's item table; any other number counts as unknown.
constexpr int32_t kBoxItem = 5001;

// Each test gets its own item table, installed as g_pDropItemMng, on a fake map whose terrain a
// test can switch off. Items come in through CreateItem, which checks the terrain, or through
// Place, which goes round it.
class ItemTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pPrevious = g_pDropItemMng;
        // The table is initialised before it becomes the global one, so code that reaches it
        // through the pointer finds it ready.
        kTable.InitDefault();
        g_pDropItemMng = &kTable;
        kWorld.nMapID = 12;
        kWorld.bTerrain = true;
        // Minimum x and y, then maximum x and y. The tests below count 1000, 2000 as inside and
        // 1001 as outside.
        kWorld.kTerrain = { 0.0f, 0.0f, 1000.0f, 2000.0f };
    }
    void TearDown() override
    {
        // The items are released while the table is still the global one and the fake world still
        // exists; after that the old pointer returns.
        kTable.Destroy();
        g_pDropItemMng = m_pPrevious;
    }
    // An item placed by hand (no terrain needed): slot, position and owner.
    CItem* Place(uint32_t nIDX, float fX, float fY, uint32_t nOwner)
    {
        // The item is taken from NewItem, initialised and then inserted, so the table doesn't hold
        // a half-made item. Positions are cut to whole numbers, which costs nothing here because
        // the callers pass whole values.
        CItem* pItem = CItemTable::NewItem();
        EXPECT_TRUE(pItem->Init(nIDX, kBoxItem, static_cast<int32_t>(fX), static_cast<int32_t>(fY), nullptr, nOwner));
        kTable.Insert(nIDX, pItem);
        return pItem;
    }

    test::FakeWorld kWorld;
    test::FakeWorldHost kHooks{ npc_test::QueuesNpcsAndItems };
    ProgressRecorder kEvents;
    test::GameTables kItems{ { { kBoxItem, 100, L"box" } }, {}, 0, 0 };
    CItemTable kTable;

private:
    CItemTable* m_pPrevious = nullptr;
};

} // namespace

TEST_F(ItemTableTest, AnItemAtTheTerrainsMaximumCornerStandsOnTheGround)
{
    // Without the loaded item table CreateItem would ignore the item, and the failure below would
    // look like a terrain fault.
    ASSERT_TRUE(kItems.Loaded());
    kTable.CreateItem(7, kBoxItem, 1000, 2000, 0, 0);
    CsC_AvObject* pItem = kTable.Get(7);
    ASSERT_NE(pItem, nullptr);
    // The fake ground rises with x / 2 + y, so this corner lies at 500 + 2000 = 2500.
    EXPECT_FLOAT_EQ(pItem->GetPos().z, 1000.0f * 0.5f + 2000.0f);
    // Kind 3 above the low 12 bits, slot 7 in them. The lookup below must lead from this number
    // back to the same object.
    EXPECT_EQ(pItem->GetID(), 0x3007);
    EXPECT_EQ(FindObjectByUID16(0x3007), pItem);
    EXPECT_EQ(pItem->GetClassID(), CHAR_CLASS_ITEM);
}

TEST_F(ItemTableTest, AnItemOutsideTheTerrainIsLoggedAndGoesBackToItsFreeList)
{
    test::CriticalLogCapture kLog;
    // The free list may already hold items from earlier tests, so its size is taken first. An
    // empty list ends with 1, the newly made item; a list of 3 lends one, gets it back and stays
    // at 3.
    const size_t nPooled = CharacterPool(CHAR_CLASS_ITEM).Size();
    // x is one past the maximum while y is still on the edge, so one coordinate outside is enough
    // to refuse the item.
    kTable.CreateItem(7, kBoxItem, 1001, 2000, 0, 0);
    EXPECT_EQ(kTable.Get(7), nullptr);
    EXPECT_EQ(kTable.GetCount(), 0);
    EXPECT_EQ(CharacterPool(CHAR_CLASS_ITEM).Size(), nPooled == 0 ? 1u : nPooled);
    // "지형의 크기를 벋어 났다. 지형 ID = 12\n, x = 1001\n y =2000" in code page 949, the log's line ends CR LF.
    EXPECT_EQ(kLog.Text(), "\xC1\xF6\xC7\xFC\xC0\xC7 \xC5\xA9\xB1\xE2\xB8\xA6 \xB9\xF9\xBE\xEE \xB3\xB5\xB4\xD9. "
                           "\xC1\xF6\xC7\xFC ID = 12\r\n, x = 1001\r\n y =2000\r\n");
}

TEST_F(ItemTableTest, WithoutATerrainTheItemIsLoggedAndNotInserted)
{
    test::CriticalLogCapture kLog;
    // The position 10, 10 would be valid on the fixture's terrain, so the missing terrain alone
    // causes the refusal.
    kWorld.bTerrain = false;
    kTable.CreateItem(3, kBoxItem, 10, 10, 0, 0);
    EXPECT_EQ(kTable.Get(3), nullptr);
    // "현재 지형이 NULL 임에도 Item 생성 정보가 들어옴" in code page 949.
    EXPECT_EQ(kLog.Text(), "\xC7\xF6\xC0\xE7 \xC1\xF6\xC7\xFC\xC0\xCC NULL \xC0\xD3\xBF\xA1\xB5\xB5 Item "
                           "\xBB\xFD\xBC\xBA \xC1\xA4\xBA\xB8\xB0\xA1 \xB5\xE9\xBE\xEE\xBF\xC8\r\n");
}

TEST_F(ItemTableTest, ASlotAtTheCapacityAUsedSlotOrAnUnknownItemAreIgnored)
{
    // Slots run up to 4095, the largest number that fits the 12 slot bits of an item's id.
    kTable.CreateItem(4096, kBoxItem, 10, 10, 0, 0);
    EXPECT_EQ(kTable.GetCount(), 0);
    // The unknown item must leave slot 4 free, since the next create uses the same slot and
    // succeeds.
    kTable.CreateItem(4, 999999, 10, 10, 0, 0);
    EXPECT_EQ(kTable.GetCount(), 0);
    kTable.CreateItem(4, kBoxItem, 10, 10, 0, 0);
    CsC_AvObject* pFirst = kTable.Get(4);
    // The different position makes a replaced or moved item visible: x has to stay 10.
    kTable.CreateItem(4, kBoxItem, 20, 20, 0, 0);
    EXPECT_EQ(kTable.Get(4), pFirst);
    EXPECT_FLOAT_EQ(pFirst->GetPos().x, 10.0f);
    EXPECT_EQ(kTable.GetCount(), 1);
}

TEST(CItemTable, ModelFilesOfCardDropsEmptyNamesAndNamedModels)
{
    CsItemMng::sINFO kInfo{};
    std::strcpy(kInfo.szModel, "Potion");
    EXPECT_EQ(CItemTable::ModelPath(kInfo, 0), "Data\\Item\\Potion.nif");
    EXPECT_EQ(CItemTable::ModelPath(kInfo, 1), "Data\\Item\\blue_card.nif") << "a card drop ignores the model name";
    EXPECT_STREQ(CItemTable::kCardEffect, "System\\Item\\Blue_Card.nif");
    // Just the first letter is cleared and the rest of "Potion" stays behind it, so a name counts
    // as empty by its first character.
    kInfo.szModel[0] = '\0';
    EXPECT_EQ(CItemTable::ModelPath(kInfo, 0), "Data\\Item\\Item_Box.nif");
    // This overwrites the terminator as well. The path must then hold exactly the 64 letters of
    // the field and nothing from the memory after it.
    std::memset(kInfo.szModel, 'a', sizeof(kInfo.szModel));
    EXPECT_EQ(CItemTable::ModelPath(kInfo, 0), "Data\\Item\\" + std::string(64, 'a') + ".nif")
        << "a name filling its field is read to the field's end";
}

TEST_F(ItemTableTest, FindNearestTakesOnlyAllowedItemsWithinTheRange)
{
    // The x values are distances from the search point, which the loop places at 100, 100.
    struct Case {
        const char* szWhat;
        std::vector<std::pair<float, uint32_t>> kItems; // x (y 0) and owner, slots 1, 2, ...
        uint32_t nParty;
        float fRange;
        int32_t nExpectedSlot; // 0: none
    };
    // A character's id, with kind 2 above the slot bits. The owner field of an item holds either
    // such an id, a party number such as 77, or 0 for an item free to all.
    constexpr uint32_t kMe = 0x2005;
    // The first row fixes the tie rule: at equal distance the later slot wins. The 300 and 301
    // rows show that the range limit itself still counts.
    const Case kCases[] = {
        { "same distance: the higher slot", { { 100.0f, 0 }, { 100.0f, 0 } }, 0, 500.0f, 2 },
        { "the nearer one", { { 50.0f, 0 }, { 100.0f, 0 } }, 0, 500.0f, 1 },
        { "owned by another character", { { 10.0f, 0x2006 } }, 0, 500.0f, 0 },
        { "owned by me", { { 10.0f, kMe } }, 0, 500.0f, 1 },
        { "my party's", { { 10.0f, 77 } }, 77, 500.0f, 1 },
        { "another party's", { { 10.0f, 77 } }, 78, 500.0f, 0 },
        { "a party item without a party", { { 10.0f, 77 } }, 0, 500.0f, 0 },
        { "exactly at the range", { { 300.0f, 0 } }, 0, 300.0f, 1 },
        { "beyond the range", { { 301.0f, 0 } }, 0, 300.0f, 0 },
    };
    for (const Case& c : kCases) {
        // The cases use the same slots again from 1, so the items of the previous case have to go
        // first.
        kTable.RemoveAll();
        // The search takes the player's party from this recorder, not from an argument.
        kEvents.nPartyID = c.nParty;
        std::vector<CItem*> kPlaced;
        // Slots start at 1 so that 0 can stand for no result. A distance of 300 puts the item at x
        // = 400, exactly 300 from the search point.
        for (size_t i = 0; i < c.kItems.size(); ++i)
            kPlaced.push_back(Place(static_cast<uint32_t>(i + 1), 100.0f + c.kItems[i].first, 100.0f, c.kItems[i].second));
        CItem* pFound = kTable.FindNearest(kMe, 100.0f, 100.0f, c.fRange);
        CItem* pExpected = c.nExpectedSlot != 0 ? kPlaced[static_cast<size_t>(c.nExpectedSlot - 1)] : nullptr;
        EXPECT_EQ(pFound, pExpected) << c.szWhat;
    }
}
