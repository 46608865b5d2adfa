// Money amounts: splitting a total, the single carries and borrows, and what the inventory fires.
#include "client/world/playerdata/cData_Inven.h"
#include "client/world/playerdata/sMONEY.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Puts the parts in the order tera, mega, bit, so that one comparison checks all three.
std::array<int32_t, 3> Parts(const sMONEY& kMoney) { return {kMoney.nTera, kMoney.nMega, kMoney.nBit}; }

// The total splits in thousands: 1234567 is 1 * 1000000 + 234 * 1000 + 567.
TEST(sMONEY, SetSplitsATotalAndZeroesTheExtras)
{
    // The four-argument constructor fills the extras too, so the zero sum below is the work of
    // Set.
    sMONEY kMoney(1, 2, 3, 4);
    kMoney.Set(1234567);
    EXPECT_EQ(Parts(kMoney), (std::array<int32_t, 3>{1, 234, 567}));
    EXPECT_EQ(kMoney.aExtra[0] + kMoney.aExtra[1] + kMoney.aExtra[2] + kMoney.aExtra[3], 0);
    EXPECT_EQ(kMoney.GetTotal(), 1234567);
}

TEST(sMONEY, AddingABitCarriesThroughMegaIntoTera)
{
    sMONEY kMoney(1, 999, 999);
    // 999 + 1 empties bit and carries, mega does the same, and tera goes from 1 to 2.
    kMoney.AddBit(1);
    EXPECT_EQ(Parts(kMoney), (std::array<int32_t, 3>{2, 0, 0}));
    // Mega reaches 1500, gives up 1000 once and passes one to tera, leaving 3 and 500.
    kMoney.AddMega(1500);
    EXPECT_EQ(Parts(kMoney), (std::array<int32_t, 3>{3, 500, 0})) << "one carry only";
}

// Splits like Set, but leaves aExtra alone.
TEST(sMONEY, SetPartsKeepsTheExtras)
{
    sMONEY kMoney(1, 2, 3, 4);
    kMoney.SetParts(2000001);
    EXPECT_EQ(Parts(kMoney), (std::array<int32_t, 3>{2, 0, 1}));
    EXPECT_EQ(kMoney.aExtra[1], 2);
}

// Unset is marked by -1 in each part, which differs from an amount of zero.
TEST(sMONEY, SetUnsetMarksTheThreePartsAndKeepsTheExtras)
{
    sMONEY kMoney(5, 6, 7, 8);
    kMoney.SetUnset();
    EXPECT_EQ(Parts(kMoney), (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(kMoney.aExtra[3], 8);
}

// The inventory's money, with the achievement payloads it fires.
class InvenMoneyTest : public testing::Test
{
protected:
    // Listens for the achievement event and copies the three numbers out of each payload, so they
    // can be compared after the event is over.
    struct sACHIEVE_PROBE
    {
        std::vector<std::array<uint32_t, 3>> kSeen;
        void OnEvent(void* pPayload)
        {
            const auto* p = static_cast<const uint32_t*>(pPayload);
            kSeen.push_back({p[0], p[1], p[2]});
        }
    };

    // Registered in the constructor body, when m_kAchieve already exists.
    InvenMoneyTest() { g_pGameEventMng->AddEvent(GE_ACHIEVE_CHECK, &m_kAchieve, &sACHIEVE_PROBE::OnEvent); }

    world_test::EventRecorder m_kEvents{{GE_ACHIEVE_CHECK, cData_Inven::kEventMoneyChanged}};
    sACHIEVE_PROBE m_kAchieve;
    cData_Inven m_kInven;
};

TEST_F(InvenMoneyTest, AddingOneBitToAFullMegaCarriesIntoTera)
{
    m_kInven.SetMoney(1999999, false);
    EXPECT_EQ(Parts(m_kInven.AddMoney(1, false)), (std::array<int32_t, 3>{2, 0, 0}));
}

// A new inventory holds nothing, and the loss is not stopped at zero: bit and mega borrow to 999
// and tera drops to -1, which still totals -1000000 + 999999 = -1.
TEST_F(InvenMoneyTest, TakingOneBitFromNothingBorrowsDownToNegativeTera)
{
    EXPECT_EQ(Parts(m_kInven.SubMoney(1)), (std::array<int32_t, 3>{-1, 999, 999}));
}

TEST_F(InvenMoneyTest, SetMoneyFiresTheAchievementOnlyWhenAskedAndTheChangeAlways)
{
    m_kInven.SetMoney(1234567, false);
    EXPECT_EQ(m_kEvents.kFired, (std::vector<int>{cData_Inven::kEventMoneyChanged}));
    // The same amount again still fires the change event, and the achievement event comes before
    // it.
    m_kInven.SetMoney(1234567, true);
    EXPECT_EQ(m_kEvents.kFired,
              (std::vector<int>{cData_Inven::kEventMoneyChanged, GE_ACHIEVE_CHECK, cData_Inven::kEventMoneyChanged}));
    // One payload only, from the call that asked for it.
    EXPECT_EQ(m_kAchieve.kSeen, (std::vector<std::array<uint32_t, 3>>{{105, 0, 0}}));
    EXPECT_EQ(Parts(m_kInven.GetMoney()), (std::array<int32_t, 3>{1, 234, 567}));
}

} // namespace
