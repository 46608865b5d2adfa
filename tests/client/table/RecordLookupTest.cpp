/*
 * Checks the map helpers that the tables share: looking up a record or entry without inserting,
 * treating ids as unsigned, and freeing records when a map is cleared.
 */
#include "client/table/RecordLookup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct sRECORD {
    uint32_t nId;
    int nValue;
};

} // namespace

TEST(FindRecord, AnswersNullForAnAbsentIdAndForASlotWithoutRecord)
{
    CsRecordMap<sRECORD> kMap;
    EXPECT_EQ(FindRecord(kMap, 1), nullptr) << "empty map";

    kMap[5] = std::make_unique<sRECORD>(sRECORD{ 5, 50 });
    // The key exists but owns nothing; callers get the same null as for a missing key.
    kMap[6] = nullptr;
    ASSERT_NE(FindRecord(kMap, 5), nullptr);
    EXPECT_EQ(FindRecord(kMap, 5)->nValue, 50);
    EXPECT_EQ(FindRecord(kMap, 6), nullptr);
    EXPECT_EQ(FindRecord(kMap, 7), nullptr);
    EXPECT_EQ(kMap.size(), 2u) << "a lookup never inserts";
}

TEST(FindRecord, ComparesIdsAsUnsigned32BitNumbers)
{
    CsRecordMap<sRECORD> kMap;
    kMap[0xFFFFFFFFu] = std::make_unique<sRECORD>(sRECORD{ 0xFFFFFFFFu, 1 });
    kMap[1] = std::make_unique<sRECORD>(sRECORD{ 1, 2 });
    // As a signed number the large id would be -1 and come before 1.
    EXPECT_EQ(kMap.begin()->first, 1u) << "ids order as unsigned numbers";
    ASSERT_NE(FindRecord(kMap, static_cast<uint32_t>(-1)), nullptr);
    EXPECT_EQ(FindRecord(kMap, static_cast<uint32_t>(-1))->nValue, 1);
}

TEST(FindEntry, PointsIntoTheMapSoTheValueReadsInPlace)
{
    std::map<int32_t, std::string> kMap{ { -3, "minus three" }, { 4, "four" } };
    std::string* pValue = FindEntry(kMap, -3);
    ASSERT_NE(pValue, nullptr);
    // Equal addresses prove that no copy was made.
    EXPECT_EQ(pValue, &kMap.at(-3));
    EXPECT_EQ(FindEntry(kMap, 5), nullptr);
    EXPECT_TRUE(MapHasKey(kMap, 4));
    EXPECT_FALSE(MapHasKey(kMap, 5));
}

TEST(ClearRecordMap, FreesEveryRecordAndEmptiesTheMap)
{
    struct sCOUNTED {
        explicit sCOUNTED(int& nLive) : pLive(&nLive) { ++*pLive; }
        ~sCOUNTED() { --*pLive; }
        int* pLive;
    };
    // Declared before the map so that it outlives it: records still held at the end would count
    // down through pLive.
    int nLive = 0;
    CsRecordMap<sCOUNTED> kMap;
    kMap[1] = std::make_unique<sCOUNTED>(nLive);
    kMap[2] = std::make_unique<sCOUNTED>(nLive);
    kMap[1] = std::make_unique<sCOUNTED>(nLive); // a key stored again frees the earlier record
    EXPECT_EQ(nLive, 2);
    ClearRecordMap(kMap);
    EXPECT_TRUE(kMap.empty());
    EXPECT_EQ(nLive, 0);
}
