// The mercenary records: the packed record, the life cycle, the free-record search, the server's records
// and the frames that show them.
#include "client/world/playerdata/cData_Tactics.h"

#include "PlayerDataTestSupport.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using world_test::PartnerRecord;
using world_test::TraceRecorder;

namespace {

using Frames = std::vector<std::pair<int32_t, uint32_t>>;

// Reads a value straight from the record's bytes, independent of how the members are declared.
template <typename T>
T ReadAt(const sCHAR_INFO& kRecord, size_t nOffset)
{
    T kValue;
    // Copied byte by byte because the offsets are not aligned (101, 107 and 115, for example),
    // where reading through a cast pointer would be undefined.
    std::memcpy(&kValue, reinterpret_cast<const uint8_t*>(&kRecord) + nOffset, sizeof(T));
    return kValue;
}

} // namespace

// Writes through the members and reads back at fixed byte offsets. Inserting, resizing or padding
// a field ahead of one of them moves it and fails here.
TEST(sCHAR_INFO, TheFieldsThisClientReadsSitAtTheirWireOffsets)
{
    sCHAR_INFO kRecord{};
    // The type ID sits above the low 15 bits; 0x12345 needs 17 bits, so the shifted value just
    // fills the 32.
    kRecord.kType = 0x12345u << 15;
    kRecord.anEnchant[sCHAR_INFO::kEnchantLevelIndex[3]] = 0x0B0B;
    kRecord.nExp = 0x0102030405060708ull;
    kRecord.nLevel = 77;
    kRecord.fScale = 1.25f;
    kRecord.nBaseEvoUnit = 31001;
    kRecord.aEvoSlot[16].nFlags = 0x9;
    EXPECT_EQ(ReadAt<uint32_t>(kRecord, 4) >> 15, 0x12345u);
    EXPECT_EQ(ReadAt<uint16_t>(kRecord, 101), 0x0B0B);
    EXPECT_EQ(ReadAt<uint64_t>(kRecord, 107), 0x0102030405060708ull);
    EXPECT_EQ(ReadAt<int16_t>(kRecord, 115), 77);
    EXPECT_EQ(ReadAt<float>(kRecord, 119), 1.25f);
    EXPECT_EQ(ReadAt<uint32_t>(kRecord, 190), 31001u);
    // The slots start at 199 and take 14 bytes each, with the flags 4 bytes in: 199 + 224 + 4 =
    // 427 for slot 16.
    EXPECT_EQ(ReadAt<uint32_t>(kRecord, 199 + 16 * 14 + 4), 0x9u);
    EXPECT_TRUE(kRecord.aEvoSlot[16].IsOpened());
}

// Init is run on an object already in use, to show what it resets and what it leaves behind.
TEST(cData_Tactics, InitEmptiesTheRecordsAndLeavesNoSlotOpen)
{
    cData_Tactics kTactics;
    kTactics.SetOpenSlotCount(3);
    *kTactics.GetRecord(1) = PartnerRecord(100, 31001);
    kTactics.GetRecord(1)->nLevel = 12;
    kTactics.Init();
    EXPECT_EQ(kTactics.GetOpenSlotCount(), 0);
    // The number of frames does not follow the number of opened slots: three against none.
    EXPECT_EQ(kTactics.GetFrameCount(), 3);
    EXPECT_FALSE(kTactics.IsSlotUsed(1));
    EXPECT_EQ(kTactics.GetRecord(1)->nBaseEvoUnit, 0u);
    EXPECT_EQ(kTactics.GetRecord(1)->nLevel, 12) << "only the key and the base unit are cleared";
}

// The search is bounded by the opened slot count, not by the six records.
TEST(cData_Tactics, FindFreeRecordLooksOnlyAtTheOpenedSlots)
{
    cData_Tactics kTactics;
    kTactics.Init();
    EXPECT_EQ(kTactics.FindFreeRecord(), nullptr) << "no slot opened, although every record is empty";
    // Opens indices 0 and 1. With 0 taken the search must return 1, and with both taken it must
    // not go on to 2.
    kTactics.SetOpenSlotCount(2);
    *kTactics.GetRecord(0) = PartnerRecord(100, 31001);
    EXPECT_EQ(kTactics.FindFreeRecord(), kTactics.GetRecord(1));
    *kTactics.GetRecord(1) = PartnerRecord(101, 31002);
    EXPECT_EQ(kTactics.FindFreeRecord(), nullptr) << "record 2 is empty but its slot is not opened";
}

TEST(cData_Tactics, TheServersRecordIsKeptWholeAndItsFrameShowsIt)
{
    test::FakeWorldHost kHooks;
    kHooks.bInventoryShown = true;
    cData_Tactics kTactics;
    kTactics.Init();
    sCHAR_INFO kSource = PartnerRecord(100, 31001, 30);
    // These two fields are set only so that the byte comparison below also covers members that no
    // other check here reads.
    kSource.nLastValue = 0xBEEF;
    kSource.nTamerFlag = 9;
    kTactics.SetRecord(4, kSource);
    EXPECT_EQ(std::memcmp(kTactics.GetRecord(4), &kSource, sizeof(sCHAR_INFO)), 0);
    EXPECT_TRUE(kTactics.IsSlotUsed(4));
    // SetRecord reports index 4 although Init leaves three frames; RefreshFrames, by contrast,
    // stops at the frame count.
    EXPECT_EQ(kHooks.kTactics, (Frames{ { 4, 31001u } }));

    kTactics.ClearRecord(4);
    EXPECT_FALSE(kTactics.IsSlotUsed(4));
    // A cleared record is reported with base unit 0, which is how a frame learns that it is empty.
    EXPECT_EQ(kHooks.kTactics.back(), (std::pair<int32_t, uint32_t>{ 4, 0u }));
}

// Bad indices on either side of 0 to 5 leave the records and frames alone, and IsSlotUsed answers
// false for them.
TEST(cData_Tactics, ARecordIndexOutsideTheSixIsDroppedWithALogLine)
{
    test::FakeWorldHost kHooks;
    kHooks.bInventoryShown = true;
    TraceRecorder kTraces;
    cData_Tactics kTactics;
    kTactics.Init();
    kTactics.SetRecord(6, PartnerRecord(100, 31001));
    kTactics.SetRecord(-1, PartnerRecord(100, 31001));
    kTactics.ClearRecord(6);
    EXPECT_TRUE(kHooks.kTactics.empty());
    // Three calls are refused but two lines are logged. The assertion also has to stop the test
    // before Traces()[0] is read from an empty list.
    ASSERT_EQ(kTraces.Traces().size(), 2u);
    EXPECT_EQ(kTraces.Traces()[0].first, "cData_Tactics::SetRecord");
    for (int32_t i = 0; i < cData_Tactics::kRecordCount; ++i)
        EXPECT_FALSE(kTactics.IsSlotUsed(i));
    EXPECT_FALSE(kTactics.IsSlotUsed(6));
    EXPECT_FALSE(kTactics.IsSlotUsed(-1));
}

// Records written through GetRecord tell no frame, so RefreshFrames has to announce them. It
// covers indices 0 to 2, empty ones with 0, and leaves out the filled record 4.
TEST(cData_Tactics, RefreshFramesTellsEachFrameItsRecord)
{
    cData_Tactics kTactics;
    kTactics.Init();
    *kTactics.GetRecord(1) = PartnerRecord(100, 31001);
    *kTactics.GetRecord(4) = PartnerRecord(101, 31004);
    test::FakeWorldHost kHooks;
    kHooks.bInventoryShown = true;
    kTactics.RefreshFrames();
    EXPECT_EQ(kHooks.kTactics, (Frames{ { 0, 0u }, { 1, 31001u }, { 2, 0u } }));
}

// The asked count is clamped at both ends: 7 becomes 6 and -1 becomes 0.
TEST(cData_Tactics, TheFrameCountIsKeptWithinTheSixRecords)
{
    cData_Tactics kTactics;
    kTactics.Init();
    struct sCASE
    {
        int32_t nAsked;
        int32_t nKept;
    };
    for (const sCASE& kCase : {sCASE{6, 6}, sCASE{0, 0}, sCASE{4, 4}, sCASE{7, 6}, sCASE{-1, 0}}) {
        kTactics.SetFrameCount(kCase.nAsked);
        EXPECT_EQ(kTactics.GetFrameCount(), kCase.nKept) << "asked " << kCase.nAsked;
    }
    // The last case leaves the count at 0, so this shows that Init brings back the default.
    kTactics.Init();
    EXPECT_EQ(kTactics.GetFrameCount(), cData_Tactics::kFrameCount);
}
