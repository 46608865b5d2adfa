// The player-data port as the running game installs it: the equipment, the device and its chip slots
// that the game handlers write by container reach the player data manager.
#include "client/app/PlayerDataPort.h"
#include "client/network/port/IPlayerData.h"
#include "client/world/CDataMng.h"

#include <gtest/gtest.h>

namespace {

class PlayerDataPortTest : public testing::Test
{
protected:
    PlayerDataPortTest() : m_pSaved(g_pDataMng)
    {
        g_pDataMng = &m_kData;
        InstallPlayerDataPort();
    }
    ~PlayerDataPortTest() override
    {
        RemovePlayerDataPort();
        g_pDataMng = m_pSaved;
    }

    static cItemData Item(uint32_t nID)
    {
        cItemData kItem{};
        kItem.m_nType = cItemData::PackType(nID, 1);
        return kItem;
    }

    CDataMng m_kData;
    CDataMng* m_pSaved;
};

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
    ASSERT_TRUE(kPort.GetItemSlot(net::IPlayerData::CONTAINER_EQUIP, 11, kRead));
    EXPECT_EQ(kRead.m_nType, 0u);
}

TEST_F(PlayerDataPortTest, TheServersEquipmentAndDeviceAreKept)
{
    net::IPlayerData& kPort = net::GetPlayerData();
    kPort.SetEquipSlot(4, Item(800));
    kPort.SetDeviceSlot(Item(802), 7, 2);
    EXPECT_EQ(m_kData.GetEquip().GetSlot(4)->GetId(), 800u);
    EXPECT_EQ(m_kData.GetEquip().GetDevice().GetId(), 802u);
    EXPECT_EQ(m_kData.GetVokar().GetChipSlotCount(), 7);
    EXPECT_EQ(m_kData.GetVokar().GetGroupSlotCount(), 2);

    kPort.SetDeviceSlot(cItemData{}, 0, 0);
    EXPECT_EQ(m_kData.GetEquip().GetDevice().m_nType, 0u);
    EXPECT_EQ(m_kData.GetVokar().GetChipSlotCount(), 0);
}

TEST_F(PlayerDataPortTest, TheLoginsQuestRecordBecomesThePlayersQuestData)
{
    nQuest::cInfo kRecord;
    kRecord.SetCompletedBit(5);
    ASSERT_TRUE(kRecord.Begin(9));
    net::IPlayerData& kPort = net::GetPlayerData();
    kPort.SetQuestInfo(reinterpret_cast<const uint8_t*>(&kRecord));
    EXPECT_TRUE(IsQuestCompleted(5));
    EXPECT_FALSE(IsQuestCompleted(9));
    EXPECT_EQ(m_kData.GetQuest().GetInfo().Check(9), nQuest::STATE_PROGRESS);
    EXPECT_FALSE(kPort.HasQuest(9)) << "a slot alone is no running quest before the rebuild";
}
