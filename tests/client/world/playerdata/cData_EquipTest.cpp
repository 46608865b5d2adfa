// The equipment slots and the device: queries, the achievement checks of slot 5, the tamer's part
// changes with and without a game connection, bound marking, the device's chip counts and the bound
// mark the server sets by position.
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cData_Equip.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsItemMng_records.h"

#include "CharMngTestSupport.h"
#include "PlayerDataTestSupport.h"
#include "TamerTestSupport.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>


namespace {

constexpr uint32_t kHelmet = 800;
constexpr uint32_t kRing = 801;
constexpr uint32_t kDevice = 802;   // opens 7 chip slots and 2 further slots
constexpr uint32_t kBareDevice = 803;

// The first two digits of the last argument are the main type that the counting test asks for:
// 2600 gives 26 and 4100 gives 41. The bare device keeps its slot counts unset, so putting it on
// must bring them to 0.
std::vector<CsItemMng::sINFO> Items()
{
    CsItemMng::sINFO kDeviceInfo = tamer_test::ItemRecord(kDevice, 1, 4100);
    kDeviceInfo.nChipSlotCount = 7;
    kDeviceInfo.nSecondGroupCount = 2;
    return { tamer_test::ItemRecord(kHelmet, 1, 2100), tamer_test::ItemRecord(kRing, 5, 2600), kDeviceInfo,
             tamer_test::ItemRecord(kBareDevice, 1, 4100) };
}

cItemData Item(uint32_t nID, uint32_t nCount = 1, int32_t nUsePeriod = 0)
{
    cItemData kItem = tamer_test::ItemStack(nID, nCount);
    kItem.m_nUsePeriod = nUsePeriod;
    return kItem;
}

class EquipTest : public testing::Test
{
protected:
    // The seam takes the place of the character calls and logs them, so tests can see which part
    // changes reach m_kTamer. It is set up in the body, once both members exist.
    EquipTest() { world_test::SetPlayerCharacters(m_kSeam, &m_kTamer); }

    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ Items() } };
    CDataMng m_kData;
    cData_Equip& m_kEquip = m_kData.GetEquip();
    world_test::TestCharacter m_kTamer{ 13, 2, 1 };
    test::FakeCharacters m_kSeam;
};

} // namespace

TEST_F(EquipTest, EquippingSlotFiveFiresTheSevenAchievementChecksInOrder)
{
    GameEventMng kEvents;
    // The log is limited to the achievement event, so other events fired by a slot change do not
    // disturb the count.
    test::GameEventLog kLog({ GE_ACHIEVE_CHECK });
    std::vector<std::array<uint32_t, 3>> kPayloads;
    kLog.inspectors.push_back([&kPayloads](int, void* pPayload) {
        const auto* p = static_cast<const uint32_t*>(pPayload);
        // The three words are copied while the event is being handled, since the payload pointer
        // need not stay valid afterwards.
        kPayloads.push_back({ p[0], p[1], p[2] });
    });
    const cItemData kRingItem = Item(kRing);
    m_kEquip.SetSlot(5, &kRingItem, true);
    ASSERT_EQ(kPayloads.size(), 7u);
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(kPayloads[i], (std::array<uint32_t, 3>{ 300 + i, kRing, 0 }));

    kPayloads.clear();
    m_kEquip.SetSlot(4, &kRingItem, true);
    m_kEquip.SetSlot(5, nullptr, true);
    EXPECT_TRUE(kPayloads.empty()) << "another slot, or emptying slot 5, counts for nothing";
}

TEST_F(EquipTest, WithoutAConnectionEveryChangeReachesTheTamersParts)
{
    const cItemData kHelmetItem = Item(kHelmet, 1, 1900000000);
    // The last argument tells whether the change comes from the server. Here it is false, but
    // without a connection no server copy will follow, so the part has to change at once. Taking
    // the item off is reported as item 0 with use period 0.
    m_kEquip.SetSlot(0, &kHelmetItem, false);
    m_kEquip.SetSlot(0, nullptr, false);
    EXPECT_EQ(m_kSeam.Calls("ChangeEquipPart"),
              (std::vector<std::string>{ m_kSeam.Line("ChangeEquipPart", &m_kTamer, kHelmet, 0, 1900000000),
                                         m_kSeam.Line("ChangeEquipPart", &m_kTamer, 0, 0, 0) }));
}

TEST_F(EquipTest, WithoutATamerTheSlotStillChanges)
{
    // The seam now answers that there is no tamer. The data must change all the same, and the part
    // call must be skipped rather than made with a null character.
    m_kSeam.pTamer = nullptr;
    const cItemData kHelmetItem = Item(kHelmet);
    m_kEquip.SetSlot(0, &kHelmetItem, true);
    EXPECT_TRUE(m_kEquip.HasItem(0));
    EXPECT_TRUE(m_kSeam.Calls("ChangeEquipPart").empty());
}

TEST_F(EquipTest, SlotsAboveElevenAreLeftAlone)
{
    const cItemData kHelmetItem = Item(kHelmet);
    // 12 and -1 are the first indexes outside 0 to 11. A write there is dropped without a trace,
    // and a read gives null or false.
    m_kEquip.SetSlot(12, &kHelmetItem, true);
    m_kEquip.SetSlot(-1, &kHelmetItem, true);
    EXPECT_EQ(m_kEquip.CountEquipped(), 0);
    EXPECT_TRUE(m_kSeam.Calls("ChangeEquipPart").empty());
    EXPECT_EQ(m_kEquip.GetSlot(12), nullptr);
    EXPECT_FALSE(m_kEquip.HasItem(12));
}

TEST_F(EquipTest, CountsCoverTheTwelveSlotsAndLeaveTheDeviceOut)
{
    const cItemData kRings = Item(kRing, 3);
    const cItemData kMoreRings = Item(kRing, 2);
    const cItemData kDeviceItem = Item(kDevice);
    m_kEquip.SetSlot(6, &kRings, true);
    m_kEquip.SetSlot(11, &kMoreRings, true);
    m_kEquip.SetDevice(&kDeviceItem);
    // GetCount adds up stack sizes, 3 + 2 = 5, while CountEquipped counts filled slots and so
    // gives 2 for the same rings.
    EXPECT_EQ(m_kEquip.GetCount(kRing), 5);
    EXPECT_EQ(m_kEquip.GetCount(kDevice), 0);
    EXPECT_EQ(m_kEquip.CountEquipped(), 2);
    EXPECT_EQ(m_kEquip.GetCountByMainType(26), 5) << "the rings' type";
    EXPECT_EQ(m_kEquip.GetCountByMainType(41), 0) << "the device is not counted";
    EXPECT_EQ(m_kEquip.GetCountByMainType(21), 0);

    // The device is left out of the counts but not out of clearing.
    m_kEquip.ClearAll();
    EXPECT_EQ(m_kEquip.CountEquipped(), 0);
    EXPECT_EQ(m_kEquip.GetDevice().m_nType, 0u);
}

TEST_F(EquipTest, AnItemWithARemainingTimeIsBoundWhenItGoesOnAndKeepsTheMark)
{
    struct sCASE
    {
        int32_t nUsePeriod;
        uint8_t nBound;
        uint8_t nExpected;
    };
    // Use periods 0 and -1 leave the bound mark as it was, while -16 and 1900000000 set it. A mark
    // that is already 1 stays 1 in every row, so putting an item on can add the mark but not
    // remove it.
    const sCASE aCases[] = {
        { 0, 0, 0 }, { 0, 1, 1 }, { -1, 0, 0 }, { -1, 1, 1 },
        { -16, 0, 1 }, { -16, 1, 1 }, { 1900000000, 0, 1 }, { 1900000000, 1, 1 },
    };
    cData_Inven& kInven = m_kData.GetInven();
    for (const sCASE& kCase : aCases) {
        // The equipment is emptied first so that each row starts with nothing worn and the swap
        // sends an empty item back to the inventory.
        m_kEquip.ClearAll();
        cItemData kIncoming = Item(kHelmet, 1, kCase.nUsePeriod);
        kIncoming.m_nBound = kCase.nBound;
        kInven.SetSlot(3, kIncoming);
        m_kEquip.SwapWithInventory(kInven, 2, 3);
        ASSERT_EQ(m_kEquip.GetSlot(2)->GetId(), kHelmet);
        EXPECT_EQ(m_kEquip.GetSlot(2)->m_nBound, kCase.nExpected)
            << "use period " << kCase.nUsePeriod << ", bound " << int{ kCase.nBound };
        EXPECT_EQ(kInven.GetSlot(3)->m_nType, 0u);

        // The call is the same as before, but inventory slot 3 is now empty, so this time the swap
        // takes the helmet off.
        m_kEquip.SwapWithInventory(kInven, 2, 3);
        EXPECT_EQ(kInven.GetSlot(3)->m_nBound, kCase.nExpected) << "taking it off keeps the mark";
        EXPECT_FALSE(m_kEquip.HasItem(2));
    }
}

TEST_F(EquipTest, SwappingWithAFilledInventorySlotExchangesTheTwo)
{
    cData_Inven& kInven = m_kData.GetInven();
    const cItemData kRingItem = Item(kRing);
    // The worn ring has to land in the very inventory slot the helmet came from, so no free slot
    // is needed for an exchange.
    m_kEquip.SetSlot(7, &kRingItem, true);
    kInven.SetSlot(10, Item(kHelmet));
    m_kEquip.SwapWithInventory(kInven, 7, 10);
    EXPECT_EQ(m_kEquip.GetSlot(7)->GetId(), kHelmet);
    EXPECT_EQ(kInven.GetSlot(10)->GetId(), kRing);
}

TEST_F(EquipTest, TheDeviceSetsTheChipCountsAndTakingItOffZeroesThem)
{
    cData_Inven& kInven = m_kData.GetInven();
    cData_Vokar& kChips = m_kData.GetVokar();
    kInven.SetSlot(1, Item(kDevice));
    // The chip data does not look at the device itself; the swap must push the counts from the
    // item's record, 7 and 2, into it.
    m_kEquip.SwapDeviceWithInventory(kInven, 1);
    EXPECT_EQ(m_kEquip.GetDevice().GetId(), kDevice);
    EXPECT_EQ(kChips.GetChipSlotCount(), 7);
    EXPECT_EQ(kChips.GetGroupSlotCount(), 2);

    kInven.SetSlot(2, Item(kBareDevice));
    // The full device goes to inventory slot 2 in exchange, and the counts follow the device now
    // worn, not the larger of the two.
    m_kEquip.SwapDeviceWithInventory(kInven, 2);
    EXPECT_EQ(kInven.GetSlot(2)->GetId(), kDevice);
    EXPECT_EQ(kChips.GetChipSlotCount(), 0);

    // Slot 1 has been empty since the first swap, so this takes the bare device off. The next swap
    // then brings the full device back from slot 2 and the 7 slots with it.
    m_kEquip.SwapDeviceWithInventory(kInven, 1);
    m_kEquip.SwapDeviceWithInventory(kInven, 2);
    EXPECT_EQ(kChips.GetChipSlotCount(), 7);
    // Slot 5 is empty, so the device comes off and nothing replaces it. Both counts must fall to 0
    // rather than keep the last device's values.
    m_kEquip.SwapDeviceWithInventory(kInven, 5);
    EXPECT_EQ(kInven.GetSlot(5)->GetId(), kDevice);
    EXPECT_EQ(m_kEquip.GetDevice().m_nType, 0u);
    EXPECT_EQ(kChips.GetChipSlotCount(), 0);
    EXPECT_EQ(kChips.GetGroupSlotCount(), 0);
}

TEST_F(EquipTest, TheServerMarksChipSlotsAndTheDeviceBoundByPosition)
{
    const cItemData kDeviceItem = Item(kDevice);
    m_kEquip.SetDevice(&kDeviceItem);
    // Position 4000 + i means chip i, for i from 0 to 11, and 5000 means the device. 4000 and 4011
    // are therefore the first and last chip.
    const int32_t aTouched[] = { 4000, 4011, 5000 };
    for (int32_t nPos : aTouched)
        m_kData.SetBound(nPos, 1);
    // 4012 is one past the last chip and 5001 one past the device. These positions must neither
    // fail nor spill into neighbouring data, which the checks on the group slot and equipment slot
    // 0 confirm.
    const int32_t aIgnored[] = { 4012, 3000, 1000, 5001, -4000 };
    for (int32_t nPos : aIgnored)
        m_kData.SetBound(nPos, 1);
    EXPECT_EQ(m_kData.GetVokar().GetChip(0)->m_nBound, 1);
    EXPECT_EQ(m_kData.GetVokar().GetChip(11)->m_nBound, 1);
    EXPECT_EQ(m_kEquip.GetDevice().m_nBound, 1);
    for (int32_t i = 1; i < 11; ++i)
        EXPECT_EQ(m_kData.GetVokar().GetChip(i)->m_nBound, 0) << i;
    EXPECT_EQ(m_kData.GetVokar().GetGroupSlot(0)->m_nBound, 0);
    EXPECT_EQ(m_kEquip.GetSlot(0)->m_nBound, 0);
}

TEST_F(EquipTest, AWorldResetEmptiesTheEquipmentAndTheDevice)
{
    const cItemData kDeviceItem = Item(kDevice);
    const cItemData kHelmetItem = Item(kHelmet);
    m_kEquip.SetDevice(&kDeviceItem);
    m_kEquip.SetSlot(0, &kHelmetItem, true);
    // The chip slot count depends on the worn device, so it has to return to 0 together with it.
    m_kData.ResetForWorld();
    EXPECT_EQ(m_kEquip.CountEquipped(), 0);
    EXPECT_EQ(m_kEquip.GetDevice().m_nType, 0u);
    EXPECT_EQ(m_kData.GetVokar().GetChipSlotCount(), 0);
}

// With a game connection the client's own change waits for the server's copy before the tamer shows it.
class EquipConnectedTest : public test::ReadyGameConnectionTest
{
protected:
    // The base fixture supplies the ready connection, and that is what makes the same SetSlot call
    // behave differently from the tests above.
    EquipConnectedTest() { world_test::SetPlayerCharacters(m_kSeam, &m_kTamer); }

    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ Items() } };
    CDataMng m_kData;
    world_test::TestCharacter m_kTamer{ 13, 2, 1 };
    test::FakeCharacters m_kSeam;
};

TEST_F(EquipConnectedTest, TheClientsChangeMovesTheDataAndTheServersCopyMovesThePart)
{
    const cItemData kHelmetItem = Item(kHelmet, 1, -16);
    // The data is updated at once, but the tamer's look is held back because the server may still
    // answer with its own copy.
    m_kData.GetEquip().SetSlot(5, &kHelmetItem, false);
    EXPECT_EQ(m_kData.GetEquip().GetSlot(5)->GetId(), kHelmet);
    EXPECT_TRUE(m_kSeam.Calls("ChangeEquipPart").empty());

    // The same item arrives again, now as the server's copy. The part must change although the
    // slot already holds this item, so an equal item may not be skipped as no change. The use
    // period is passed on unaltered.
    m_kData.GetEquip().SetSlot(5, &kHelmetItem, true);
    EXPECT_EQ(m_kSeam.Calls("ChangeEquipPart"),
              std::vector<std::string>{ m_kSeam.Line("ChangeEquipPart", &m_kTamer, kHelmet, 5, -16) });
}

// The cooldown group of the item that leaves the tamer starts, or of the incoming one when none is worn.
TEST(cData_Equip, SwappingStartsTheCooldownOfTheWornItemsGroup)
{
    // Item 810 is in cooldown group 3 and item 811 in group 4, so the test can see which of the
    // two groups was started.
    test::GameTables kTables({ { 810, 2100, L"", 0, 0, 3 }, { 811, 2100, L"", 0, 0, 4 } }, { { 3, 10.0 }, { 4, 10.0 } }, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    // The game time is global and is put back at the end. It is saved after the ASSERT above,
    // which would leave the test before anything was changed.
    const double dSaved = g_dGameTime;
    CDataMng kData;
    cData_Inven& kInven = kData.GetInven();
    const CsItemMng::sINFO& kWorn = *FindRecord(g_pItemMng->GetItemMap(), 810);
    const CsItemMng::sINFO& kIncoming = *FindRecord(g_pItemMng->GetItemMap(), 811);

    g_dGameTime = 50.0;
    kInven.SetSlot(0, Item(810));
    kData.GetEquip().SwapWithInventory(kInven, 1, 0);
    EXPECT_EQ(g_pItemMng->GetTimeGroup(kWorn)->dLastStart, 50.0) << "nothing worn: the incoming item's group";

    g_dGameTime = 60.0;
    // The first swap moved 810 onto the tamer and left inventory slot 0 empty, so 811 can be
    // placed there.
    kInven.SetSlot(0, Item(811));
    kData.GetEquip().SwapWithInventory(kInven, 1, 0);
    EXPECT_EQ(g_pItemMng->GetTimeGroup(kWorn)->dLastStart, 60.0) << "the worn item's group";
    // The incoming item's group must stay at its untouched start value: a swap starts one group,
    // not both.
    EXPECT_EQ(g_pItemMng->GetTimeGroup(kIncoming)->dLastStart, CsItemMng::sCOOLDOWN::kLongAgo);
    g_dGameTime = dSaved;
}
