// The inventory: placing and stacking items, the searches and counts, moves and splits, pages.
#include "client/world/CDataMng.h"
#include "client/world/cData_Inven.h"

#include "client/table/CsItemMng_records.h"

#include "TamerTestSupport.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakePelkoTalk.h"
#include "support/net/game/FixedServerClock.h"
#include "support/ui/PlainWindows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <map>
#include <vector>

namespace {

constexpr uint32_t kHerb = 500;      // stacks to 99
constexpr uint32_t kTonic = 501;     // stacks to 99; its use period starts with the first use
constexpr uint32_t kBoundKey = 502;  // binds on acquisition, stacks to 10
constexpr uint32_t kOddStack = 503;  // the table's stack size is 0
constexpr uint32_t kCountdown = 504; // type 173, time kind 3
constexpr uint32_t kRare = 505;      // grade 5

// Time kind 9 does not add the server clock, and the table's minutes stay 0, so tests about
// stacking need no clock. The kinds themselves are covered by the time-kind test below.
CsItemMng::sINFO Item(uint32_t nID, uint16_t nMax, int32_t nType)
{
    CsItemMng::sINFO kInfo = tamer_test::ItemRecord(nID, nMax, nType);
    kInfo.nTimeKind = 9; // keeps the use period as it is
    return kInfo;
}

// The types matter to the searches by type: kHerb is class 51, sub-class 1, and kTonic is class
// 51, sub-class 2, so the two share a class and differ in the sub-class alone.
std::vector<CsItemMng::sINFO> Items()
{
    CsItemMng::sINFO kTonicInfo = Item(kTonic, 99, 5102);
    kTonicInfo.nStartsOnFirstUse = 1;
    CsItemMng::sINFO kBound = Item(kBoundKey, 10, 5201);
    kBound.nBindKind = 2;
    CsItemMng::sINFO kCount = Item(kCountdown, 1, 17300);
    kCount.nTimeKind = 3;
    CsItemMng::sINFO kRareInfo = Item(kRare, 1, 5401);
    kRareInfo.nUseKind = 5; // the grade
    return {Item(kHerb, 99, 5101), kTonicInfo, kBound, Item(kOddStack, 0, 5301), kCount, kRareInfo};
}

cItemData Stack(uint32_t nID, uint32_t nCount) { return tamer_test::ItemStack(nID, nCount); }

// The item table is declared before the player data so that it is installed first and outlives it.
// The inventory looks up stack sizes and kinds there. The destructor body restores g_pDataMng
// before m_kData itself is destroyed.
class InvenTest : public testing::Test
{
protected:
    InvenTest()
    {
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        m_kInven.SetOpenSlotCount(21);
    }
    ~InvenTest() override { g_pDataMng = m_pSaved; }

    // GetSlot answers null outside the 84 slots and this does not check, so pass an index from 0
    // to 83.
    uint32_t CountAt(int32_t nIndex) { return m_kInven.GetSlot(nIndex)->GetCount(); }

    tamer_test::ItemTable m_kItems{tamer_test::ItemTable::sRECORDS{Items()}};
    CDataMng m_kData;
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved = nullptr;
};

// The stack in slot 3 has room for 59, which leaves 191 of the 250. Slot 0 then takes 99 and slot
// 1 the last 92. The answer 0 means that no units were left over.
TEST_F(InvenTest, UnitsFillTheStackFirstThenTheFirstEmptyOpenSlots)
{
    m_kInven.SetSlot(3, Stack(kHerb, 40));
    const cItemData kNew = Stack(kHerb, 1);
    EXPECT_EQ(m_kInven.InitItem(&kNew, 250), 0u);
    EXPECT_EQ(CountAt(3), 99u);
    EXPECT_EQ(CountAt(0), 99u);
    EXPECT_EQ(CountAt(1), 92u);
    EXPECT_FALSE(m_kInven.HasItem(2));
}

// Slot 1 takes 59 and the empty slot 0 takes 99, so 250 - 158 = 92 units are handed back. Closed
// slots are not used for the rest.
TEST_F(InvenTest, WithOneEmptyOpenSlotTheRestIsAnswered)
{
    m_kInven.SetOpenSlotCount(2);
    m_kInven.SetSlot(1, Stack(kHerb, 40));
    const cItemData kNew = Stack(kHerb, 1);
    EXPECT_EQ(m_kInven.InitItem(&kNew, 250), 92u);
    EXPECT_EQ(CountAt(0), 99u);
    EXPECT_EQ(CountAt(1), 99u);
}

// A count of 0 makes InitItem place the record's own count, here 5. Slot 0 has room for 89 more
// herbs, but units with an end time must not be mixed into a stack without one.
TEST_F(InvenTest, AnItemWithAnEndTimeGetsAStackOfItsOwn)
{
    m_kInven.SetSlot(0, Stack(kHerb, 10));
    cItemData kTimed = Stack(kHerb, 5);
    kTimed.m_nEndTime = 2000000000;
    EXPECT_EQ(m_kInven.InitItem(&kTimed, 0), 0u);
    EXPECT_EQ(CountAt(0), 10u);
    EXPECT_EQ(CountAt(1), 5u);
    EXPECT_TRUE(m_kInven.GetSlot(1)->IsTimeLimited());
}

// The id is locked before the inventory holds any of it, so the lock has to reach the slot when
// the item is placed. Unlocking the id frees that position as well.
TEST_F(InvenTest, AnItemBindingOnAcquisitionIsPlacedBoundAndALockedIdLocksItsNewSlot)
{
    m_kInven.LockItem(kBoundKey);
    EXPECT_EQ(m_kInven.MakeItem(kBoundKey, 3, 0), 0u);
    EXPECT_EQ(m_kInven.GetSlot(0)->m_nBound, 1);
    EXPECT_TRUE(m_kData.IsLockedPos(0));
    m_kInven.UnlockItem(kBoundKey);
    EXPECT_FALSE(m_kData.IsLockedPos(0));
}

// A table stack size of 0 is treated as 1, so three units take slots 0, 1 and 2 instead of never
// fitting anywhere.
TEST_F(InvenTest, AStackSizeBelowOnePlacesOneUnitPerSlot)
{
    EXPECT_EQ(m_kInven.MakeItem(kOddStack, 3, 0), 0u);
    EXPECT_EQ(CountAt(0), 1u);
    EXPECT_EQ(CountAt(2), 1u);
    EXPECT_FALSE(m_kInven.HasItem(3));
}

// The use period a new record is given, by the item's time kind: the table's minutes in seconds, none
// for kinds 0 and 4, an end on the server clock for kinds 1-3; left as received while a trade (77),
// personal store (56) or consignment storage (76) window exists.
TEST_F(InvenTest, ANewRecordsUsePeriodFollowsTheItemsTimeKind)
{
    // The clock counts seconds and the table minutes: 30 minutes become 1800, and kinds 1 to 3
    // expect 100000 + 1800 = 101800.
    constexpr int32_t kNow = 100000;
    constexpr int kNoWindow = 0;
    struct sCASE
    {
        const char* szWhat;
        uint8_t nTimeKind;
        int32_t nMinutes;
        bool bFirstUse;    // the period starts with the first use
        int32_t nReceived; // the record's use period before it is placed
        int nWindow;
        int32_t nExpected;
    };
    // Two rules override the time kind: a period that starts with the first use stays unstarted
    // even beside a trade window, and kinds 0 and 4 give none even with first use. A period of 0
    // is not moved by the clock, so kind 1 without minutes expects 0 and not kNow.
    const sCASE kCases[] = {
        {"kind 0: none", 0, 30, false, 0, kNoWindow, -1},
        {"kind 4: none", 4, 30, false, 0, kNoWindow, -1},
        {"kind 1: minutes on the server clock", 1, 30, false, 0, kNoWindow, kNow + 1800},
        {"kind 2: minutes on the server clock", 2, 30, false, 0, kNoWindow, kNow + 1800},
        {"kind 3: minutes on the server clock", 3, 30, false, 0, kNoWindow, kNow + 1800},
        {"kind 1: a received period gives way to the table's", 1, 30, false, 777, kNoWindow, kNow + 1800},
        {"kind 1 without minutes: 0 is not moved", 1, 0, false, 0, kNoWindow, 0},
        {"kind 5: the table's minutes, not moved", 5, 30, false, 0, kNoWindow, 1800},
        {"kind 9: the table's minutes, not moved", 9, 2, false, 777, kNoWindow, 120},
        {"kind 1, first use: not started, not moved", 1, 30, true, 0, kNoWindow, cItemData::kPeriodNotStarted},
        {"kind 5, first use: not started", 5, 30, true, 777, kNoWindow, cItemData::kPeriodNotStarted},
        {"kind 0, first use: none all the same", 0, 30, true, 0, kNoWindow, -1},
        {"kind 4, first use: none all the same", 4, 30, true, 0, kNoWindow, -1},
        {"kind 1 beside a trade window: as received", 1, 30, false, 777, 77, 777},
        {"kind 0 beside a personal store window: as received", 0, 30, false, 777, 56, 777},
        {"kind 3 beside a consignment storage window: as received", 3, 30, false, 777, 76, 777},
        {"kind 1, first use, beside a trade window: not started", 1, 30, true, 777, 77, cItemData::kPeriodNotStarted},
    };
    // Each case gets an item id of its own, 600 plus its index, so one loaded table serves all the
    // cases.
    constexpr uint32_t kFirstID = 600;
    std::vector<CsItemMng::sINFO> kRecords;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        CsItemMng::sINFO kInfo = tamer_test::ItemRecord(kFirstID + static_cast<uint32_t>(i), 99, 5101);
        kInfo.nTimeKind = kCases[i].nTimeKind;
        kInfo.nUsePeriodMinutes = kCases[i].nMinutes;
        kInfo.nStartsOnFirstUse = kCases[i].bFirstUse ? 1 : 0;
        kRecords.push_back(kInfo);
    }
    // Stands in front of the fixture's table until the end of the test, when its destructor puts
    // that one back.
    tamer_test::ItemTable kTable{tamer_test::ItemTable::sRECORDS{kRecords}};
    test::PlainWindowManager<77, 56, 76> kWindows;
    test::FixedServerClock kClock(kNow);

    for (size_t i = 0; i < std::size(kCases); ++i) {
        const sCASE& kCase = kCases[i];
        // Emptied for each case so that the new record lands in slot 0, where the result is read.
        m_kInven.Clear();
        if (kCase.nWindow != kNoWindow) {
            ASSERT_NE(kWindows.Manager().OpenWindow(kCase.nWindow), nullptr) << kCase.szWhat;
        }
        cItemData kNew = Stack(kFirstID + static_cast<uint32_t>(i), 1);
        // A value such as 777 shows whether the received period was kept or replaced by the
        // table's.
        kNew.m_nUsePeriod = kCase.nReceived;
        EXPECT_EQ(m_kInven.InitItem(&kNew, 0), 0u) << kCase.szWhat;
        EXPECT_EQ(m_kInven.GetSlot(0)->m_nUsePeriod, kCase.nExpected) << kCase.szWhat;
        // Closed again because a window left open would keep the next case's period as received.
        if (kCase.nWindow != kNoWindow)
            kWindows.Manager().CloseWindow(kCase.nWindow);
    }
}

// With no FixedServerClock and no client there is no server time to add, so kind 2 gives the bare
// period: 7 × 60 = 420 seconds.
TEST_F(InvenTest, WithoutAGameClientTheServerTimeAddedIsZero)
{
    CsItemMng::sINFO kInfo = tamer_test::ItemRecord(kHerb, 99, 5101);
    kInfo.nTimeKind = 2;
    kInfo.nUsePeriodMinutes = 7;
    tamer_test::ItemTable kTable{tamer_test::ItemTable::sRECORDS{{kInfo}}};
    const cItemData kNew = Stack(kHerb, 1);
    EXPECT_EQ(m_kInven.InitItem(&kNew, 0), 0u);
    EXPECT_EQ(m_kInven.GetSlot(0)->m_nUsePeriod, 420);
}

// MakeItem's record: count 1, renewal 1, the end time given, and the rate: 100, the table's minimum when
// minimum and maximum agree, 0 for item types 120-127 and 28-30.
TEST_F(InvenTest, AMadeItemsRateFollowsTheTablesRateRangeAndItsType)
{
    struct sCASE
    {
        int32_t nType; // item type (class)
        uint8_t nRateMin;
        uint8_t nRateMax;
        uint8_t nExpected;
    };
    // The types come in pairs around the edges of the two ranges: 119 and 120, 127 and 128, 27 and
    // 28, 30 and 31. Inside a range the rate is 0 even when minimum and maximum agree, as with 123
    // at 70-70. A reversed range, 90-50, counts as differing and gives 100.
    const sCASE kCases[] = {
        {51, 50, 90, 100}, {51, 70, 70, 70}, {51, 0, 0, 0},    {51, 90, 50, 100},
        {119, 50, 90, 100}, {120, 50, 90, 0}, {123, 70, 70, 0}, {127, 50, 90, 0}, {128, 50, 90, 100},
        {27, 50, 90, 100},  {28, 50, 90, 0},  {29, 70, 70, 0},  {30, 50, 90, 0},  {31, 70, 70, 70},
    };
    constexpr uint32_t kFirstID = 700;
    std::vector<CsItemMng::sINFO> kRecords;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        // The class has to survive ItemRecord's division by 100: type 119 is passed as 11901,
        // which gives class 119 and sub-class 1.
        CsItemMng::sINFO kInfo = Item(kFirstID + static_cast<uint32_t>(i), 99, kCases[i].nType * 100 + 1);
        kInfo.nRateMin = kCases[i].nRateMin;
        kInfo.nRateMax = kCases[i].nRateMax;
        kRecords.push_back(kInfo);
    }
    tamer_test::ItemTable kTable{tamer_test::ItemTable::sRECORDS{kRecords}};

    for (size_t i = 0; i < std::size(kCases); ++i) {
        const sCASE& kCase = kCases[i];
        m_kInven.Clear();
        const uint32_t nID = kFirstID + static_cast<uint32_t>(i);
        EXPECT_EQ(m_kInven.MakeItem(nID, 2, 0), 0u);
        const cItemData& kSlot = *m_kInven.GetSlot(0);
        EXPECT_EQ(kSlot.GetId(), nID);
        EXPECT_EQ(kSlot.m_nRate, kCase.nExpected)
            << "type " << kCase.nType << ", rate " << int{kCase.nRateMin} << "-" << int{kCase.nRateMax};
    }
}

TEST_F(InvenTest, AMadeItemCarriesTheEndTimeAndOneRenewalAndAnUnknownIdPlacesNothing)
{
    EXPECT_EQ(m_kInven.MakeItem(kHerb, 3, 2000000000), 0u);
    const cItemData& kSlot = *m_kInven.GetSlot(0);
    EXPECT_EQ(kSlot.GetCount(), 3u);
    EXPECT_EQ(kSlot.m_nRenewal, 1);
    EXPECT_EQ(kSlot.m_nEndTime, 2000000000);
    EXPECT_EQ(kSlot.m_nBound, 0);

    // The same answer as a full success, so a caller cannot tell the two apart by it. The empty
    // slots show that nothing was placed: 20 of 21, with the herbs in the other.
    EXPECT_EQ(m_kInven.MakeItem(9999, 3, 0), 0u) << "an id the table lacks answers 0";
    EXPECT_EQ(m_kInven.CountEmptySlots(), 20);
}

// Open slots 0, 2, 5 and 6 are used and slot 30 lies beyond the 21 open ones. The expectations
// below show which queries stop at the open count and which leave out the stack with an end time.
TEST_F(InvenTest, QueriesOnOneInventory)
{
    m_kInven.SetSlot(0, Stack(kHerb, 30));
    cItemData kTimed = Stack(kHerb, 7);
    kTimed.m_nEndTime = 1000;
    m_kInven.SetSlot(2, kTimed);
    m_kInven.SetSlot(5, Stack(kHerb, 99));
    m_kInven.SetSlot(6, Stack(kTonic, 4));
    m_kInven.SetSlot(30, Stack(kHerb, 50)); // beyond the open slots

    // 30 + 7 + 99 in the open slots; GetCountAll adds the 50 in slot 30 and reaches 186.
    EXPECT_EQ(m_kInven.GetCount(kHerb, false), 136u);
    EXPECT_EQ(m_kInven.GetCount(kHerb, true), 129u) << "the time-limited stack is left out";
    EXPECT_EQ(m_kInven.GetCountAll(kHerb), 186u);
    EXPECT_EQ(m_kInven.FindItem(kHerb), 0);
    EXPECT_EQ(m_kInven.FindItemBackward(-1, kHerb), 5);
    // Given 5, the search answers neither slot 5 nor the herbs below it in slots 0 and 2.
    EXPECT_EQ(m_kInven.FindItemBackward(5, kHerb), cData_Inven::kNotFound);
    // The start slot is given here, so the search also sees slots that are not open.
    EXPECT_EQ(m_kInven.FindItemBackwardFrom(83, kHerb), 30);
    // Slot 1 is the first empty one but is excluded, and slot 2 is taken, which leaves 3.
    EXPECT_EQ(m_kInven.FindEmptySlotExcept(-1, 1), 3);
    EXPECT_EQ(m_kInven.FindItemByType(51, 2), 6);
    EXPECT_EQ(m_kInven.GetCountByType(51, 1), 136u);
    EXPECT_EQ(m_kInven.CountEmptySlots(), 17);
    // 17 empty slots of 99 each, plus the 69 units of room in slot 0. The 92 free units on the
    // timed stack in slot 2 do not count, and slot 5 is full.
    EXPECT_EQ(m_kInven.GetFreeCapacity(kHerb), 17u * 99u + 69u);

    std::map<int32_t, uint32_t> kSlots;
    // Slot 0 gives its 30, the timed stack in slot 2 is passed over, and slot 5 gives the missing
    // 70 of its 99.
    m_kInven.CollectSlotsForCount(kHerb, 100, true, kSlots);
    EXPECT_EQ(kSlots, (std::map<int32_t, uint32_t>{{0, 30}, {5, 70}}));
}

TEST_F(InvenTest, CanAddWithoutAnEmptySlotCountsTheRoomOfTheStacks)
{
    m_kInven.SetOpenSlotCount(2);
    m_kInven.SetSlot(0, Stack(kHerb, 90));
    m_kInven.SetSlot(1, Stack(kHerb, 95));
    EXPECT_TRUE(m_kInven.CanAdd(kHerb, 13)) << "9 + 4 fit exactly";
    EXPECT_FALSE(m_kInven.CanAdd(kHerb, 14));
    m_kInven.SetOpenSlotCount(3);
    EXPECT_TRUE(m_kInven.CanAdd(kHerb, 500)) << "an empty open slot answers true whatever the count";
}

// 60 + 50 is 110, so the target fills to 99 and the other 11 stay in the source slot. The tonics
// would fit into one stack of 5, but their use periods differ, and merging would lose one of them;
// they trade places instead.
TEST_F(InvenTest, MoveMergesEqualStacksAndSwapsFirstUseStacksOfDifferentPeriods)
{
    m_kInven.SetSlot(0, Stack(kHerb, 60));
    m_kInven.SetSlot(1, Stack(kHerb, 50));
    m_kInven.MoveSlot(0, 1);
    EXPECT_EQ(CountAt(1), 99u);
    EXPECT_EQ(CountAt(0), 11u);

    cItemData kFirst = Stack(kTonic, 2);
    kFirst.m_nUsePeriod = -16;
    cItemData kSecond = Stack(kTonic, 3);
    kSecond.m_nUsePeriod = 5000;
    m_kInven.SetSlot(4, kFirst);
    m_kInven.SetSlot(5, kSecond);
    m_kInven.MoveSlot(4, 5);
    EXPECT_EQ(CountAt(4), 3u);
    EXPECT_EQ(CountAt(5), 2u);
}

TEST_F(InvenTest, SplittingIntoAnotherItemsSlotChangesNeither)
{
    m_kInven.SetSlot(0, Stack(kHerb, 10));
    m_kInven.SetSlot(1, Stack(kTonic, 3));
    m_kInven.SplitSlot(0, 1, 4);
    // m_nType packs id and count together, so one comparison shows that neither changed.
    EXPECT_EQ(m_kInven.GetSlot(0)->m_nType, cItemData::PackType(kHerb, 10));
    EXPECT_EQ(m_kInven.GetSlot(1)->m_nType, cItemData::PackType(kTonic, 3));
    m_kInven.SplitSlot(0, 2, 4);
    EXPECT_EQ(CountAt(0), 6u);
    EXPECT_EQ(CountAt(2), 4u);
}

// The last argument spares bound stacks. Taking 6 skips the bound 5 in slot 0, empties slot 1 of
// its 4 and takes 2 from slot 2, leaving 8. The position lock goes with the emptied slot, or it
// would apply to whatever is placed there next.
TEST_F(InvenTest, DecreasingSparesBoundStacksUnlocksEmptiedSlotsAndStopsWhenTheItemsRunOut)
{
    cItemData kBound = Stack(kHerb, 5);
    kBound.m_nBound = 1;
    m_kInven.SetSlot(0, kBound);
    m_kInven.SetSlot(1, Stack(kHerb, 4));
    m_kInven.SetSlot(2, Stack(kHerb, 10));
    m_kData.LockPos(1);
    m_kInven.DecreaseItem(kHerb, 6, false, true);
    EXPECT_EQ(CountAt(0), 5u) << "bound, spared";
    EXPECT_FALSE(m_kInven.HasItem(1));
    EXPECT_FALSE(m_kData.IsLockedPos(1));
    EXPECT_EQ(CountAt(2), 8u);
    // Asks for 100 with just 5 + 8 = 13 left; bound units are taken this time and the call ends
    // when none remain.
    m_kInven.DecreaseItem(kHerb, 100, false, false);
    EXPECT_EQ(m_kInven.GetCount(kHerb, false), 0u);
}

// A refused removal takes nothing: asking for 5 of 4 leaves the stack at 4, from which the later
// removal of 3 leaves 1.
TEST_F(InvenTest, RemovingFromOneSlotNeedsTheIdAndEnoughUnits)
{
    m_kInven.SetSlot(3, Stack(kHerb, 4));
    EXPECT_FALSE(m_kInven.RemoveItemAt(3, kHerb, 5, false));
    EXPECT_FALSE(m_kInven.RemoveItemAt(3, kTonic, 1, false));
    EXPECT_TRUE(m_kInven.RemoveItemAt(3, kHerb, 3, false));
    EXPECT_EQ(CountAt(3), 1u);
    m_kInven.SetSlot(5, Stack(kTonic, 2));
    m_kInven.SetSlot(6, Stack(kTonic, 2));
    // Removal by type runs across slots: 2 from slot 5, then 1 from slot 6.
    m_kInven.RemoveItemByType(51, 2, 3, false);
    EXPECT_FALSE(m_kInven.HasItem(5));
    EXPECT_EQ(CountAt(6), 1u);
    m_kInven.RemoveAllOfItem(kHerb, false);
    EXPECT_FALSE(m_kInven.HasItem(3));
}

TEST_F(InvenTest, AGainIsToldByCountAndARareGradeMakesThePartnerRemark)
{
    test::FakeMessageBoxes kPrinted;
    test::FakePelkoTalk kPartner;
    std::vector<int32_t> kCounts;
    // The count is copied during the call, since the arguments are pointers that may not stay
    // valid after it.
    kPrinted.kOnPrintAll = [&](int nCode, const std::array<void*, 5>& aArgs) {
        if (nCode == 11047)
            kCounts.push_back(*static_cast<const int32_t*>(aArgs[1]));
    };
    m_kInven.PrintGainMessage(Stack(kHerb, 3), 0);
    m_kInven.PrintGainMessage(Stack(kHerb, 3), 1);
    m_kInven.PrintGainMessage(Stack(kRare, 1), 0);
    m_kInven.PrintGainMessage(Stack(9999, 1), 0);
    // Four calls give three messages, and just one of them, 11047, reports a count. The partner
    // remarks once.
    EXPECT_EQ(kPrinted.kPrinted, (std::vector<int>{11047, 11023, 11023}));
    EXPECT_EQ(kCounts, (std::vector<int32_t>{3}));
    EXPECT_EQ(kPartner.TalkIDs(), (std::vector<int32_t>{50008}));
}

TEST_F(InvenTest, PagesFollowTheOpenCountWhichIsKeptToTheSlots)
{
    // A page has 21 slots and a started page counts as a whole one: 22 open slots make 2 pages,
    // and 84 make 4.
    const std::pair<uint32_t, uint32_t> kCases[] = {{21, 1}, {22, 2}, {84, 4}, {0, 0}};
    for (const auto& [nOpen, nPages] : kCases) {
        m_kInven.SetOpenSlotCount(nOpen);
        EXPECT_EQ(m_kInven.GetPageCount(), nPages) << nOpen;
    }
    // Kept to 84, the number of slots there are, so 84 is also the first index for which GetSlot
    // answers null.
    m_kInven.SetOpenSlotCount(200);
    EXPECT_EQ(m_kInven.GetOpenSlotCount(), 84u);
    EXPECT_EQ(m_kInven.GetPageCount(), 4u);
    EXPECT_EQ(m_kInven.GetSlot(84), nullptr);
    EXPECT_EQ(m_kInven.GetSlot(-1), nullptr);
}

// For this kind the use period is an end on the server clock: 5600 - 5000 leaves 600 seconds. At
// 6000 the end is 400 seconds past and the answer stays at 0. A negative answer, -1, is kept for
// having no countdown item.
TEST_F(InvenTest, APassedCountdownLeavesNoTime)
{
    test::FixedServerClock kClock(5000);
    EXPECT_EQ(m_kInven.GetCountdownItemRemainTime(), -1.0f);
    cItemData kItem = Stack(kCountdown, 1);
    kItem.m_nUsePeriod = 5600;
    m_kInven.SetSlot(2, kItem);
    EXPECT_EQ(m_kInven.GetCountdownItemRemainTime(), 600.0f);
    kClock.now = 6000;
    EXPECT_EQ(m_kInven.GetCountdownItemRemainTime(), 0.0f);
}

// While units remain, the rest of the record is untouched. Taking the last ones clears the whole
// record, not just the count, so the slot reads as empty and no old rate is left in it.
TEST(cItemData, TakingUnitsZeroesTheRecordWhenNoneAreLeft)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(7, 5);
    kItem.m_nRate = 100;
    kItem.DecreaseCount(2);
    EXPECT_EQ(kItem.GetCount(), 3u);
    EXPECT_EQ(kItem.m_nRate, 100);
    kItem.DecreaseCount(3);
    EXPECT_EQ(kItem.m_nType, 0u);
    EXPECT_EQ(kItem.m_nRate, 0);
}

// Just 0 and -1 mean no limit. The case of -5 shows that the sign does not decide it: other
// negative end times are limited too.
TEST(cItemData, AnyEndTimeButNoneAndEndedIsTimeLimited)
{
    const std::pair<int32_t, bool> kCases[] = {{0, false}, {-1, false}, {1, true}, {-5, true}};
    for (const auto& [nEnd, bLimited] : kCases) {
        cItemData kItem{};
        kItem.m_nEndTime = nEnd;
        EXPECT_EQ(kItem.IsTimeLimited(), bLimited) << nEnd;
    }
}

} // namespace
