// The cash storage: its record count, the wait between requests and the marking of ended items.
#include "client/world/playerdata/cData_Cash.h"

#include "support/client/FakeClientClock.h"
#include "support/net/game/FixedServerClock.h"

#include <gtest/gtest.h>

namespace {

TEST(cData_Cash, TheCountIsKeptToTheSlots)
{
    cData_Cash kCash;
    // There are 49 slots, so 60 is cut to 49 and -3 is raised to 0. Slot access depends on the
    // slots and not on the count: slot 48 is still reachable with the count at 0.
    kCash.SetCount(60);
    EXPECT_EQ(kCash.GetCount(), 49);
    kCash.SetCount(-3);
    EXPECT_EQ(kCash.GetCount(), 0);
    EXPECT_NE(kCash.GetSlot(48), nullptr);
    EXPECT_EQ(kCash.GetSlot(49), nullptr);
    EXPECT_EQ(kCash.GetSlot(-1), nullptr);
}

TEST(cData_Cash, ARequestWaitsElevenSecondsAlsoAcrossTheClocksWrap)
{
    // The second start is 4096 ms before the 32-bit clock wraps, so 11000 ms later it reads 6904.
    // Elapsed time must be taken by unsigned subtraction, as comparing the two readings directly
    // would fail.
    for (uint32_t nStart : {1000u, 0xFFFFF000u}) {
        SCOPED_TRACE(nStart);
        test::FakeClientClock kClock(nStart);
        cData_Cash kCash;
        kCash.Init();
        EXPECT_TRUE(kCash.IsReady()) << "ready until the first request";
        kCash.StartWait();
        kClock.uNow = nStart + 10999;
        EXPECT_FALSE(kCash.IsReady());
        kClock.uNow = nStart + 11000;
        EXPECT_TRUE(kCash.IsReady());
    }
}

TEST(cData_Cash, AnEndTimeNotAfterTheServerTimeIsMarkedEnded)
{
    test::FixedServerClock kServer(50000);
    cData_Cash kCash;
    // At server time 50000 an equal end time already counts as ended, and 0 means no end.
    const int32_t kEnds[] = {50000, 50001, 0, 40000};
    for (int i = 0; i < 4; ++i) {
        cItemData* pSlot = kCash.GetSlot(i);
        pSlot->m_nType = cItemData::PackType(100 + i, 1);
        pSlot->m_nEndTime = kEnds[i];
    }
    kCash.GetSlot(4)->m_nEndTime = 10; // an empty slot is left alone
    kCash.CheckEnded();
    EXPECT_EQ(kCash.GetSlot(0)->m_nEndTime, -1);
    EXPECT_EQ(kCash.GetSlot(1)->m_nEndTime, 50001);
    EXPECT_EQ(kCash.GetSlot(2)->m_nEndTime, 0);
    EXPECT_EQ(kCash.GetSlot(3)->m_nEndTime, -1);
    EXPECT_EQ(kCash.GetSlot(4)->m_nEndTime, 10);
}

} // namespace
