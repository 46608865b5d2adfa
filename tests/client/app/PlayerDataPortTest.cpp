// The player-data port as the running game installs it: the equipment, the device and its chip slots
// that the game handlers write by container, the items the server gives, the slots it times out, the item
// cooldowns and the mercenaries' partner changes reach the player data manager.
#include "client/network/GamePayloads.h"
#include "client/network/port/IPlayerData.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/net/game/GameTables.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Drives the installed net::IPlayerData port the way protocol handlers do and checks what arrives
// in a CDataMng owned by the fixture. Values go in through the port and are mostly read back from
// the manager's own parts: equipment, chip slots, quests, start data, mercenaries and inventory.
// The constructor makes that manager global before it installs the port, and the destructor undoes
// this in reverse. Tests that need item or cooldown data also load a GameTables object, which has
// to stay alive for the whole test.
class PlayerDataPortTest : public testing::Test
{
protected:
    PlayerDataPortTest() : m_pSaved(g_pDataMng)
    {
        g_pDataMng = &m_kData;
        app_test::InstallPlayerDataPort();
    }
    ~PlayerDataPortTest() override
    {
        // Removed while g_pDataMng still points at m_kData, which outlives this body; the saved
        // pointer is restored before the manager is destroyed.
        app_test::RemovePlayerDataPort();
        g_pDataMng = m_pSaved;
    }

    static cItemData Item(uint32_t nID)
    {
        // Value-initialised, so everything but the packed id and the count of 1 is zero, the end
        // time included.
        cItemData kItem{};
        kItem.m_nType = cItemData::PackType(nID, 1);
        return kItem;
    }

    CDataMng m_kData;
    CDataMng* m_pSaved;
};

// A field of a packed record, read by value (a packed field is never bound to a reference).
template <class T> T Value(T v)
{
    return v;
}

} // namespace

TEST_F(PlayerDataPortTest, ContainersFourAndFiveAreTheChipSlotsAndTheDevice)
{
    net::IPlayerData& kPort = net::GetPlayerData();
    kPort.SetItemSlot(net::IPlayerData::CONTAINER_FOURTH, 3, Item(700));
    kPort.SetItemSlot(net::IPlayerData::CONTAINER_SPECIAL, 0, Item(802));
    EXPECT_EQ(m_kData.GetVokar().GetChip(3)->GetId(), 700u);
    EXPECT_EQ(m_kData.GetEquip().GetDevice().GetId(), 802u);

    cItemData kRead{};
    EXPECT_FALSE(kPort.GetItemSlot(net::IPlayerData::CONTAINER_SPECIAL, 1, kRead)) << "one device slot";
    EXPECT_FALSE(kPort.GetItemSlot(net::IPlayerData::CONTAINER_FOURTH, 12, kRead));
    // A slot that exists but is empty still reads successfully, giving type 0. The result
    // therefore tells whether the index is valid, not whether an item is there; indices 1 and 12
    // above fail for that reason.
    ASSERT_TRUE(kPort.GetItemSlot(net::IPlayerData::CONTAINER_EQUIP, 11, kRead));
    EXPECT_EQ(kRead.m_nType, 0u);
}

TEST_F(PlayerDataPortTest, TheServersEquipmentAndDeviceAreKept)
{
    net::IPlayerData& kPort = net::GetPlayerData();
    kPort.SetEquipSlot(4, Item(800));
    // The two numbers after the item are the chip slot count and the group slot count, read back
    // below as 7 and 2.
    kPort.SetDeviceSlot(Item(802), 7, 2);
    EXPECT_EQ(m_kData.GetEquip().GetSlot(4)->GetId(), 800u);
    EXPECT_EQ(m_kData.GetEquip().GetDevice().GetId(), 802u);
    EXPECT_EQ(m_kData.GetVokar().GetChipSlotCount(), 7);
    EXPECT_EQ(m_kData.GetVokar().GetGroupSlotCount(), 2);

    // An empty item with zero counts is how the device is taken off; the counts must fall with it.
    kPort.SetDeviceSlot(cItemData{}, 0, 0);
    EXPECT_EQ(m_kData.GetEquip().GetDevice().m_nType, 0u);
    EXPECT_EQ(m_kData.GetVokar().GetChipSlotCount(), 0);
}

TEST_F(PlayerDataPortTest, TheLoginsQuestRecordBecomesThePlayersQuestData)
{
    nQuest::cInfo kRecord;
    // Quest 5 is marked completed and quest 9 merely begun, so the two states can be told apart
    // after the copy.
    kRecord.SetCompletedBit(5);
    ASSERT_TRUE(kRecord.Begin(9));
    net::IPlayerData& kPort = net::GetPlayerData();
    // The port receives the record as raw bytes without a length, so the pointer must lead to a
    // complete cInfo.
    kPort.SetQuestInfo(reinterpret_cast<const uint8_t*>(&kRecord));
    EXPECT_TRUE(IsQuestCompleted(5));
    EXPECT_FALSE(IsQuestCompleted(9));
    EXPECT_EQ(m_kData.GetQuest().GetInfo().Check(9), nQuest::STATE_PROGRESS);
    EXPECT_FALSE(kPort.HasQuest(9)) << "a slot alone is no running quest before the rebuild";
}

TEST_F(PlayerDataPortTest, AGameMastersQuestRecordReplacesTheWholeProgress)
{
    nQuest::cInfo kBefore;
    // Bit 3 is set in the old record alone. Merging the two records instead of replacing would
    // leave it standing.
    kBefore.SetCompletedBit(3);
    net::IPlayerData& kPort = net::GetPlayerData();
    kPort.SetQuestInfo(reinterpret_cast<const uint8_t*>(&kBefore));
    // Confirms that the old progress arrived; otherwise the later check that quest 3 is gone would
    // pass for nothing.
    ASSERT_TRUE(IsQuestCompleted(3));

    nQuest::cInfo kRecord;
    kRecord.SetCompletedBit(5);
    ASSERT_TRUE(kRecord.Begin(9));
    kPort.ReplaceQuestInfo(reinterpret_cast<const uint8_t*>(&kRecord));
    EXPECT_TRUE(IsQuestCompleted(5));
    EXPECT_FALSE(IsQuestCompleted(3)) << "nothing of the old progress stays";
    EXPECT_EQ(m_kData.GetQuest().GetInfo().Check(9), nQuest::STATE_PROGRESS);
}

TEST_F(PlayerDataPortTest, TheLoginsStartRecordsPositionAndListsBecomeTheStartData)
{
    net::IPlayerData& kPort = net::GetPlayerData();
    kPort.SetStartPosition(10, 20);
    // The second call moves (10, 20) to the previous position and stores (30, 40), hence X 30 and
    // previous Y 20.
    kPort.SetStartPosition(30, 40);
    // A reference to the live start data, so the checks further down also see what the later calls
    // write.
    const cData_PostLoad& kStart = m_kData.GetPostLoad();
    EXPECT_EQ(kStart.GetX(), 30);
    EXPECT_EQ(kStart.GetPrevY(), 20) << "the position before becomes the previous one";

    sStartCharacterEntry kTamer;
    kTamer.nType = 0x12345;
    kTamer.strName = L"Tamer";
    kTamer.nLevel = 7;
    kTamer.nExp = 900;
    kTamer.aStat[10] = 450;
    kPort.SetStartCharInfo(net::IPlayerData::START_TAMER, kTamer);
    kPort.SetSkillCooldown(4, 1000002, 77);
    kPort.SetSkillCooldown(5, 1000003, 88); // beyond the five places
    kPort.SetItemSkill(0, 3, 9, 66);
    kPort.SetCreationWord(5);
    kPort.SetTamerWord(6);
    kPort.SetPostLoadFlag(true);
    // List 1 feeds the tamer's buffs and list 2 the partner's. Entry 503 names list 3 and must
    // land in neither, which is why both sizes are expected to be 1.
    kPort.AddStartListEntry(1, sSTART_LIST_ENTRY{ 501, 2, 1234, 99 });
    kPort.AddStartListEntry(2, sSTART_LIST_ENTRY{ 502, 3, 1235, 99 });
    kPort.AddStartListEntry(3, sSTART_LIST_ENTRY{ 503, 3, 1235, 99 }); // no such list

    sCHAR_INFO& kRecord = m_kData.GetPostLoad().GetTamerRecord();
    EXPECT_EQ(kRecord.kType.GetKey(), 0x12345u);
    EXPECT_EQ(Value(kRecord.szName[0]), L'T');
    EXPECT_EQ(Value(kRecord.szName[4]), L'r');
    EXPECT_EQ(Value(kRecord.szName[5]), L'\0');
    EXPECT_EQ(Value(kRecord.nLevel), 7);
    EXPECT_EQ(Value(kRecord.nExp), 900u);
    EXPECT_EQ(Value(kRecord.anStat[10]), 450);
    // Place 4 still holds the first skill, so the call for place 5 has not spilled into it.
    EXPECT_EQ(Value(kRecord.anCooldownSkill[4]), 1000002);
    EXPECT_EQ(Value(kRecord.anCooldownEnd[4]), 77);
    EXPECT_EQ(Value(kRecord.anTimedKey[0]), 3);
    EXPECT_EQ(Value(kRecord.anTimedValue[0]), 9);
    EXPECT_EQ(Value(kRecord.anTimedEnd[0]), 66);
    EXPECT_EQ(kStart.GetSpawnValue(), 5);
    EXPECT_EQ(kStart.GetSecondSpawnValue(), 6);
    EXPECT_TRUE(kStart.IsLoaded());
    ASSERT_EQ(kStart.GetTamerBuffs().size(), 1u);
    EXPECT_EQ(kStart.GetTamerBuffs()[0].nBuffID, 501);
    EXPECT_EQ(kStart.GetTamerBuffs()[0].nLevel, 2);
    EXPECT_EQ(kStart.GetTamerBuffs()[0].nEndTime, 1234);
    ASSERT_EQ(kStart.GetPartnerBuffs().size(), 1u);
    EXPECT_EQ(kStart.GetPartnerBuffs()[0].nBuffID, 502);
}

TEST_F(PlayerDataPortTest, APartnersStartRecordIsKeptWithinTheRecordsBounds)
{
    sStartCharacterEntry kEntry;
    kEntry.nType = 0x8001;
    // Longer than the record's name field: of 40 letters, 32 fit at indices 0 to 31, and index 32
    // takes the terminator.
    kEntry.strName = std::wstring(40, L'a');
    kEntry.nExtraByte = 2;
    kEntry.fScale = 1.25f;
    kEntry.nEnchantKind = 5;
    kEntry.aEnchant[11] = 13;
    kEntry.nBaseEvoUnitIDX = 31001;
    // Above the limit on purpose: 20 is stored as 16. The slot data is not cut by that count,
    // since the entry at index 16 set on the next line is still expected in the record.
    kEntry.nEvoSlotCount = 20;
    kEntry.aEvoSlot[16][4] = 1;
    kEntry.aThreeWords[2] = 3;
    kEntry.aTenWords[9] = 10;
    kEntry.nWordF = 0xBEEF;
    kEntry.nEntryCount = 2;
    // The first two of the four numbers become the entry's skills and the next ones its extras:
    // 3002 is read from anSkill[1] and 1500 from anExtra[0]. With a count of 2, this is the last
    // entry taken.
    kEntry.aEntry[1] = { 4, { 3001, 3002, 1500, 1600 } };
    net::GetPlayerData().SetStartCharInfo(net::IPlayerData::START_PELKO, kEntry);

    const sCHAR_INFO& kRecord = m_kData.GetPostLoad().GetPartnerRecord();
    EXPECT_EQ(Value(kRecord.szName[31]), L'a');
    EXPECT_EQ(Value(kRecord.szName[32]), L'\0') << "closed within its 33 units";
    EXPECT_EQ(Value(kRecord.nTeam), 2);
    EXPECT_FLOAT_EQ(Value(kRecord.fScale), 1.25f);
    EXPECT_EQ(Value(kRecord.nEnchantGrade), 5);
    EXPECT_EQ(Value(kRecord.anEnchant[11]), 13);
    EXPECT_EQ(Value(kRecord.nBaseEvoUnit), 31001u);
    EXPECT_EQ(Value(kRecord.nEvoSlotCount), 16) << "at most 16 open slots";
    EXPECT_EQ(Value(kRecord.aEvoSlot[16].nFlags), 1u);
    EXPECT_EQ(Value(kRecord.anStartValue[2]), 3);
    EXPECT_EQ(Value(kRecord.anElementValue[9]), 10);
    EXPECT_EQ(Value(kRecord.nLastValue), 0xBEEF);
    EXPECT_EQ(Value(kRecord.aEvoSkill[1].nKey), 4);
    EXPECT_EQ(Value(kRecord.aEvoSkill[1].anSkill[1]), 3002u);
    EXPECT_EQ(Value(kRecord.aEvoSkill[1].anExtra[0]), 1500u);
    EXPECT_EQ(Value(kRecord.aEvoSkill[2].nKey), 0) << "entries beyond the received count are empty";

    // The same record form serves the mercenaries.
    net::GetPlayerData().SetTacticsCharInfo(2, kEntry);
    // Stops the test here if the record is absent, because the next check dereferences it.
    ASSERT_NE(m_kData.GetTactics().GetRecord(2), nullptr);
    EXPECT_EQ(m_kData.GetTactics().GetRecord(2)->nBaseEvoUnit, 31001u);
    net::GetPlayerData().SetTacticsCharInfo(9, kEntry); // no such record: nothing
}

TEST_F(PlayerDataPortTest, AMercenarysNameIsReadAndItsRecordEmptied)
{
    sStartCharacterEntry kEntry;
    kEntry.nType = 0x8001;
    kEntry.strName = L"Gabu";
    kEntry.nBaseEvoUnitIDX = 31001;
    net::IPlayerData& kData = net::GetPlayerData();
    kData.SetTacticsCharInfo(1, kEntry);
    kData.SetTacticsCharInfo(2, kEntry);
    ASSERT_TRUE(m_kData.GetTactics().IsSlotUsed(1));

    struct sCASE
    {
        int32_t nIndex;
        bool bHeld;
    };
    // Of these indices only 1 has been filled. The others must report false, whether negative or
    // simply without a mercenary.
    const sCASE kCases[] = { { 1, true }, { 0, false }, { -1, false }, { 7, false } };
    for (const sCASE& kCase : kCases) {
        // Preset anew for each case, so a failed lookup that cleared or overwrote the caller's
        // string would show.
        std::wstring kName = L"kept";
        EXPECT_EQ(kData.GetTacticsName(kCase.nIndex, kName), kCase.bHeld) << kCase.nIndex;
        EXPECT_EQ(kName, kCase.bHeld ? L"Gabu" : L"kept") << kCase.nIndex;
    }

    // A deleted mercenary and a slot the server empties both leave an empty record.
    kData.RemoveTactics(1);
    kData.ClearTacticsSlot(2);
    std::wstring kName;
    EXPECT_FALSE(kData.GetTacticsName(1, kName));
    EXPECT_FALSE(m_kData.GetTactics().IsSlotUsed(1));
    EXPECT_FALSE(m_kData.GetTactics().IsSlotUsed(2));
    EXPECT_EQ(Value(m_kData.GetTactics().GetRecord(2)->nBaseEvoUnit), 0u);
    kData.RemoveTactics(9); // outside the records: nothing
}

TEST_F(PlayerDataPortTest, AnItemWithoutARecordIsNamedInTheDefaultColour)
{
    // Starts at zero so that a part left unwritten differs from a non-zero default.
    float aRGB[3] = { 0.0f, 0.0f, 0.0f };
    net::GetPlayerData().GetItemColor(999999, aRGB);
    for (float fPart : aRGB)
        EXPECT_FLOAT_EQ(fPart, CDataMng::kDefaultColor);
}

TEST_F(PlayerDataPortTest, ItemsAreTakenByIdAndOneByTypeFromTheInventory)
{
    constexpr int32_t kTag = 5001;   // type 164, sub-type 0
    constexpr int32_t kPotion = 5002; // type 11, sub-type 0
    // The second number of each row is type times 100 plus sub-type: 16400 gives type 164,
    // sub-type 0, and 1100 gives type 11, sub-type 0. Lookups by type depend on these rows.
    const test::GameTables kTables({ { kTag, 16400 }, { kPotion, 1100 } }, {}, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    cData_Inven& kInven = m_kData.GetInven();
    // Opens enough slots to cover 0, 3 and 5. The bag then holds 5 and 2 potions with a gap
    // between them, and 2 tags.
    kInven.SetOpenSlotCount(21);
    cItemData kPotions{};
    kPotions.m_nType = cItemData::PackType(kPotion, 5);
    kInven.SetSlot(0, kPotions);
    kPotions.m_nType = cItemData::PackType(kPotion, 2);
    kInven.SetSlot(3, kPotions);
    cItemData kTags{};
    kTags.m_nType = cItemData::PackType(kTag, 2);
    kInven.SetSlot(5, kTags);
    net::IPlayerData& kData = net::GetPlayerData();

    // Removing by id empties slots in order and lowers the next one.
    kData.DecreaseItemById(kPotion, 6);
    // Six of the seven potions go: all 5 from slot 0, then 1 of the 2 in slot 3.
    EXPECT_EQ(kInven.GetSlot(0)->m_nType, 0u);
    EXPECT_EQ(kInven.GetSlot(3)->GetCount(), 1u);

    // One unit of a type at a time, until none is left.
    const bool bTaken[] = { true, true, false };
    // Tags left after each call. The third call finds none, so it returns false and the count
    // stays at 0.
    const uint32_t nLeft[] = { 1, 0, 0 };
    for (size_t i = 0; i < std::size(bTaken); ++i) {
        EXPECT_EQ(kData.TakeItemOfType(164, 0), bTaken[i]) << i;
        EXPECT_EQ(kInven.GetCountByType(164, 0), nLeft[i]) << i;
    }
    EXPECT_EQ(kInven.GetSlot(3)->GetCount(), 1u) << "another type is untouched";
}

TEST_F(PlayerDataPortTest, TheServersItemsEnterTheBagAndItsTimedOutSlotsExpire)
{
    constexpr int32_t kPotion = 5002;
    // The closing 10 is the stack limit the counts below rest on: 8 held plus 5 given is 13, so 10
    // stay in slot 0 and 3 go to slot 1.
    const test::GameTables kTables({ { kPotion, 1100, L"Potion", 0, 0, 0, 0, 0, "", 0, 0, 10 } }, {}, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    cData_Inven& kInven = m_kData.GetInven();
    kInven.SetOpenSlotCount(21);
    cItemData kHeld{};
    kHeld.m_nType = cItemData::PackType(kPotion, 8);
    kInven.SetSlot(0, kHeld);
    net::IPlayerData& kData = net::GetPlayerData();

    cItemData kGiven{};
    kGiven.m_nType = cItemData::PackType(kPotion, 5);
    kData.AddInvenItem(kGiven, false);
    EXPECT_EQ(kInven.GetSlot(0)->GetCount(), 10u) << "onto the stack of its item first";
    EXPECT_EQ(kInven.GetSlot(1)->GetId(), static_cast<uint32_t>(kPotion));
    EXPECT_EQ(kInven.GetSlot(1)->GetCount(), 3u) << "the rest into the first empty slot";

    kData.ExpireItemSlot(net::IPlayerData::CONTAINER_INVEN, 1);
    EXPECT_EQ(kInven.GetSlot(1)->m_nEndTime, -1) << "marked expired";
    const cItemData kWorn = Item(800);
    // Put on directly in the manager, so that the port call after it is tested on expiry alone.
    m_kData.GetEquip().SetSlot(2, &kWorn, true);
    kData.ExpireItemSlot(net::IPlayerData::CONTAINER_EQUIP, 2);
    EXPECT_EQ(m_kData.GetEquip().GetSlot(2)->m_nEndTime, -1);
    // Slot 0 holds the same potion as the expired slot 1, so expiry goes by slot and not by item
    // id.
    EXPECT_EQ(kInven.GetSlot(0)->m_nEndTime, 0) << "only the slot named";
}

TEST_F(PlayerDataPortTest, ASkillsItemCooldownGroupStartsNow)
{
    // Two groups with equal durations; group 8 is the control that must keep its initial start
    // time.
    const test::GameTables kTables({}, { { 7, 30.0 }, { 8, 30.0 } }, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    // The clock is a global shared with other tests. The checks before the restore are EXPECTs,
    // which carry on after a failure; an ASSERT there would return early and leave the clock at
    // 1234.5.
    const double dSaved = g_dGameTime;
    g_dGameTime = 1234.5;
    // The last argument selects the cooldown group, and its start becomes the current game time.
    net::GetPlayerData().StartItemCooldown(70, 0, 7);
    EXPECT_DOUBLE_EQ(g_pItemMng->GetTimeGroupEntry(7)->kCooldown.dLastStart, 1234.5);
    EXPECT_DOUBLE_EQ(g_pItemMng->GetTimeGroupEntry(8)->kCooldown.dLastStart, CsItemMng::sCOOLDOWN::kLongAgo);
    net::GetPlayerData().StartItemCooldown(70, 0, 99); // a group the table lacks: nothing
    g_dGameTime = dSaved;
}

TEST_F(PlayerDataPortTest, APartnerChangeRewritesTheMercenarysPartnerAndKeepsTheRest)
{
    sStartCharacterEntry kEntry;
    kEntry.nType = 0x8001;
    kEntry.strName = L"Gabu";
    kEntry.nLevel = 12;
    kEntry.nBaseEvoUnitIDX = 31001;
    net::IPlayerData& kData = net::GetPlayerData();
    kData.SetTacticsCharInfo(1, kEntry);

    sStartCharacterEntry kChange;
    kChange.nType = 0x9002;
    kChange.strName = L"Tento";
    kChange.fScale = 0.9f;
    kChange.nByteC = 4;
    kChange.aStat[3] = 77;
    // Differs from the stored 12 so that a level copied by mistake would show. The evolution base
    // is left unset in this entry, so copying the whole entry would also lose 31001.
    kChange.nLevel = 40;
    kData.ChangeTactics(1, kChange);
    const sCHAR_INFO& kRecord = *m_kData.GetTactics().GetRecord(1);
    EXPECT_EQ(Value(kRecord.kType).GetKey(), 0x9002u);
    std::wstring kName;
    // Reading the new name through the port also shows that the slot still counts as held after
    // the change.
    ASSERT_TRUE(kData.GetTacticsName(1, kName));
    EXPECT_EQ(kName, L"Tento");
    EXPECT_FLOAT_EQ(Value(kRecord.fScale), 0.9f);
    EXPECT_EQ(Value(kRecord.nByte123), 4);
    EXPECT_EQ(Value(kRecord.anStat[3]), 77);
    EXPECT_EQ(Value(kRecord.nLevel), 12) << "the level stays";
    EXPECT_EQ(Value(kRecord.nBaseEvoUnit), 31001u) << "the evolution base stays";
    kData.ChangeTactics(9, kChange); // outside the records: nothing
}
