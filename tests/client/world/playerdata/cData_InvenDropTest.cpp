// Dropping inventory units: the refusals, the messages and the request the game server receives.
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cData_Inven.h"

#include "client/network/GameProtocol.h"
#include "client/table/CsItemMng_records.h"

#include "CharMngTestSupport.h"
#include "TamerTestSupport.h"
#include "support/client/FakeCursorHost.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kKept = 700;      // drop kind 0
constexpr uint32_t kDroppable = 701; // drop kind 1
constexpr uint32_t kRefused = 702;   // drop kind 2

// Takes a record stacking to 99 and overrides its drop kind alone, so the three test items differ
// only in id and drop kind.
CsItemMng::sINFO DropItem(uint32_t nID, uint16_t nDropKind)
{
    CsItemMng::sINFO kInfo = tamer_test::ItemRecord(nID, 99, 5101);
    kInfo.nDropKind = nDropKind;
    return kInfo;
}

// Each test starts with 21 open slots, ten droppable units in slot 4 and a player tamer standing
// at a fractional position. The tests then call DropItem and look at three results: the printed
// message, the slot's count and what reached the peer.
class InvenDropTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        test::ReadyGameConnectionTest::SetUp();
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        m_kInven.SetOpenSlotCount(21);
        m_kInven.SetSlot(4, tamer_test::ItemStack(kDroppable, 10));
        world_test::TestCharacter* pTamer = m_kChars.Make(14, 1, 1);
        // Both coordinates carry a fraction, one on each side of zero. The request must hold 1234
        // and -56, so the conversion cuts toward zero; rounding down would give -57.
        pTamer->SetPos(1234.9f, -56.7f, 0.0f);
        m_kChars.kManager.SetMyTamer(pTamer);
    }
    void TearDown() override
    {
        // The manager lets go of the tamer while both it and the manager's scope still live, since
        // members are destroyed only after TearDown.
        m_kChars.kManager.SetMyTamer(nullptr);
        g_pDataMng = m_pSaved;
        test::ReadyGameConnectionTest::TearDown();
    }

    tamer_test::ItemTable m_kItems{tamer_test::ItemTable::sRECORDS{
        {DropItem(kKept, 0), DropItem(kDroppable, 1), DropItem(kRefused, 2)}}};
    CDataMng m_kData;
    // A reference into m_kData, so it must stay declared after it: members are initialised in
    // declaration order.
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved = nullptr;
    test::FakeCursorHost m_kCursorHost;
    world_test::ScopedCharMng m_kChars;
};

TEST_F(InvenDropTest, AnAnnouncedDropSendsTheIndexTheTamersWholePointAndTheCount)
{
    test::GameEventLog kChanged({cData_Inven::kEventItemChanged});
    m_kInven.DropItem(4, 3);

    EXPECT_EQ(printed->kPrinted, std::vector<int>{11021});
    test::PeerFrame kFrame;
    ASSERT_TRUE(peer->WaitForFrame(kFrame, kWaitMs));
    EXPECT_EQ(kFrame.type, protocol::TypeItemTo);
    test::PayloadReader kReader(kFrame.payload);
    EXPECT_EQ(kReader.U16(), 4);
    // The reader yields unsigned 32-bit values; the cast brings back the sign, without which -56
    // would read as 4294967240.
    EXPECT_EQ(static_cast<int32_t>(kReader.U32()), 1234);
    EXPECT_EQ(static_cast<int32_t>(kReader.U32()), -56);
    EXPECT_EQ(kReader.U16(), 3);
    EXPECT_EQ(kReader.Remaining(), 0u);
    // 10 - 3 = 7, although the test has given no server answer.
    EXPECT_EQ(m_kInven.GetSlot(4)->GetCount(), 7u) << "the units leave at once";
    EXPECT_EQ(kChanged.Count(cData_Inven::kEventItemChanged), 1);
}

TEST_F(InvenDropTest, APositionWaitingForTheServerIsRefusedAndNothingIsSent)
{
    m_kData.LockPos(4);
    m_kInven.DropItem(4, 3);

    EXPECT_EQ(printed->kPrinted, std::vector<int>{10004});
    EXPECT_EQ(m_kInven.GetSlot(4)->GetCount(), 10u);
    ExpectNothingBeforeMarker();
}

TEST_F(InvenDropTest, AnItemThatMayNotBeDroppedIsRefusedWithThePartnersRemark)
{
    m_kInven.SetSlot(5, tamer_test::ItemStack(kRefused, 2));
    m_kInven.DropItem(5, 1);

    EXPECT_EQ(printed->kPrinted, std::vector<int>{11012});
    EXPECT_EQ(ports->log.StartingWith("ShowPelkoTalk"), std::vector<std::string>{"ShowPelkoTalk 11012"});
    EXPECT_EQ(m_kInven.GetSlot(5)->GetCount(), 2u);
    ExpectNothingBeforeMarker();
}

// Drop kind 0 and the empty slot 6 end without any message, unlike drop kind 2, which prints
// 11012.
TEST_F(InvenDropTest, AnItemKeptSilentlyAndAnEmptySlotChangeNothing)
{
    m_kInven.SetSlot(5, tamer_test::ItemStack(kKept, 2));
    m_kInven.DropItem(5, 1);
    m_kInven.DropItem(6, 1);

    EXPECT_TRUE(printed->kPrinted.empty());
    EXPECT_EQ(m_kInven.GetSlot(5)->GetCount(), 2u);
    ExpectNothingBeforeMarker();
}

} // namespace
