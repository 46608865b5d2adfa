// The player-data port's pending requests as the running game installs it: the protocol handlers'
// registrations and answers reach the data manager's request table.
#include "client/network/port/IPlayerData.h"
#include "client/table/cItemData.h"
#include "client/world/playerdata/CDataMng.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Exercises the request half of the installed net::IPlayerData port against a real CDataMng. The
// fixture points g_pDataMng at its own manager, installs the port, and takes both back afterwards.
// Each test puts a request in on one side, through RegisterRequest or straight into the table with
// AddWait, then reads it on the other side. That shows that the port keeps no separate
// bookkeeping.
class PlayerDataPortRequests : public testing::Test
{
protected:
    // m_kData is declared before m_pSaved, so it is fully built when its address becomes the
    // global one. Swapping the two members would publish an unconstructed manager.
    PlayerDataPortRequests() : m_pSaved(std::exchange(g_pDataMng, &m_kData)) { app_test::InstallPlayerDataPort(); }
    ~PlayerDataPortRequests() override
    {
        // The port goes first, while g_pDataMng still points at m_kData; the members are destroyed
        // after this body.
        app_test::RemovePlayerDataPort();
        g_pDataMng = m_pSaved;
    }

    CDataMng m_kData;
    CDataMng* m_pSaved;
    net::IPlayerData& Port() { return net::GetPlayerData(); } // the one the constructor installed
};

TEST_F(PlayerDataPortRequests, ARegisteredRequestCountsUntilItsAnswer)
{
    Port().RegisterRequest(40);
    // The same id twice is two requests, not one: one answer leaves 2 - 1 = 1 pending.
    Port().RegisterRequest(40);
    EXPECT_EQ(Port().CountPendingRequests(40), 2);
    Port().CompleteRequest(40, 0);
    EXPECT_EQ(Port().CountPendingRequests(40), 1);
    EXPECT_TRUE(m_kData.GetServerSync().IsPending(40));
}

TEST_F(PlayerDataPortRequests, TheCashRecordsOfAnAnswerFillTheCashStorageUpToItsSlots)
{
    Port().RegisterRequest(cData_ServerSync::CASH_STORAGE);
    // Ids 200 to 259, one unit each. The cut at kSlotCount is proved as long as that constant
    // stays below 60.
    std::vector<cItemData> kItems(60);
    for (uint32_t i = 0; i < 60; ++i)
        kItems[i].m_nType = cItemData::PackType(200 + i, 1);
    Port().CompleteRequestItems(cData_ServerSync::CASH_STORAGE, 60, kItems.data());

    EXPECT_EQ(m_kData.GetCash().GetCount(), cData_Cash::kSlotCount);
    EXPECT_EQ(Port().CountPendingRequests(cData_ServerSync::CASH_STORAGE), 0);
}

TEST_F(PlayerDataPortRequests, APartnerChangeAnswerReachesTheRequestTable)
{
    int32_t nMercenary = 0;
    // Entered directly in the table because this wait carries a payload, here mercenary index 0,
    // which RegisterRequest has no argument for.
    m_kData.GetServerSync().AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nMercenary);
    ASSERT_EQ(Port().CountPendingRequests(cData_ServerSync::PARTNER_CHANGE), 1);
    // No world holds the partner: the request still completes, without its local effect.
    Port().CompletePartnerChange(cData_ServerSync::PARTNER_CHANGE, {0x1005, 3, 71016, -4, 25000, L"Nemo"});
    EXPECT_EQ(Port().CountPendingRequests(cData_ServerSync::PARTNER_CHANGE), 0);
    // Completion must not leave the follow-up state pending either.
    EXPECT_EQ(Port().CountPendingRequests(cData_ServerSync::PARTNER_CHANGE_RUNNING), 0);
}

TEST_F(PlayerDataPortRequests, APendingSkillRequestGivesItsSkillIndex)
{
    // Starts at -1 so that the 3 read at the end can come from nowhere but the second call.
    int32_t nSkill = -1;
    EXPECT_FALSE(Port().GetPendingRequestSkill(cData_ServerSync::PARTNER_SKILL, nSkill));
    int32_t nIndex = 3;
    m_kData.GetServerSync().AddWait(cData_ServerSync::PARTNER_SKILL, 0, &nIndex);
    ASSERT_TRUE(Port().GetPendingRequestSkill(cData_ServerSync::PARTNER_SKILL, nSkill));
    EXPECT_EQ(nSkill, 3);
}

} // namespace
