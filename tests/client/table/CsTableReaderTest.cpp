/*
 * Exercises the bounds-checked reader for table files and the section and text readers built on
 * it. Each test writes bytes with TableFileWriter, turns them into a vector and reads them back in
 * the same order, since the reader only moves forward. Counts and lengths are checked against the
 * bytes that are left before anything is read. Once a read fails the reader stays failed, so
 * callers can rely on the result of the whole chain.
 */
#include "client/table/CsTableReader.h"
#include "client/table/TableSection.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

std::vector<uint8_t> Bytes(const test::TableFileWriter& kWriter)
{
    const std::string kText = kWriter.Str();
    return std::vector<uint8_t>(kText.begin(), kText.end());
}

// A record laid out like a table file record: mirrored exactly, checked on every build.
struct sSAMPLE_RECORD {
    uint32_t nId;
    uint16_t nValue;
    uint8_t nKind;
    uint8_t nPad;
    wchar_t szName[6];
};
// 4 + 2 + 1 + 1 bytes and six two-byte characters make 20. Where wchar_t has four bytes the size
// would be 32 and the build stops here. The byte counts in the tests below rest on this size.
static_assert(sizeof(sSAMPLE_RECORD) == 20);
static_assert(offsetof(sSAMPLE_RECORD, nValue) == 4);
static_assert(offsetof(sSAMPLE_RECORD, nKind) == 6);
static_assert(offsetof(sSAMPLE_RECORD, szName) == 8);

sSAMPLE_RECORD Sample(uint32_t nId, uint16_t nValue)
{
    sSAMPLE_RECORD kRecord{};
    // The braces zero the name and the pad byte, so the bytes written to the file are the same on
    // every run.
    kRecord.nId = nId;
    kRecord.nValue = nValue;
    return kRecord;
}

} // namespace

TEST(CsTableReader, ReadsUpToTheEndAndFailsForGoodPastIt)
{
    // Six bytes: a little-endian 32-bit 1, then two bytes that are too few for a second 32-bit
    // read but enough for a 16-bit one.
    const std::vector<uint8_t> kBytes = { 1, 0, 0, 0, 2, 0 };
    CsTableReader kReader(kBytes);
    int32_t nValue = 0;
    ASSERT_TRUE(kReader.Read(nValue));
    EXPECT_EQ(nValue, 1);
    EXPECT_EQ(kReader.Remaining(), 2u);
    EXPECT_FALSE(kReader.Read(nValue)) << "four bytes asked, two left";
    EXPECT_TRUE(kReader.Failed());
    uint16_t nSmall = 0;
    // The two remaining bytes would fit this value exactly, so only the earlier failure can make
    // the read fail.
    EXPECT_FALSE(kReader.Read(nSmall)) << "a failed reader stays failed even when the bytes are there";
    EXPECT_FALSE(kReader.AtEnd());
}

TEST(CsTableReader, CountsAreCheckedAgainstTheBytesTheirRecordsNeed)
{
    struct Case {
        const char* szName;
        int32_t nCount;
        size_t nBytesAfter;
        bool bOk;
        int32_t nExpected;
    };
    // With records of 20 bytes, three need 60, so 59 is refused. The largest count would need
    // about 42.9 billion bytes, more than 32 bits can hold, so the check must not be done in a
    // 32-bit product.
    const Case kCases[] = {
        { "zero is an empty section", 0, 0, true, 0 },
        { "a negative count is an empty section", -5, 0, true, 0 },
        { "exactly enough", 3, 60, true, 3 },
        { "one record short", 3, 59, false, 0 },
        { "largest count", 0x7FFFFFFF, 40, false, 0 },
    };
    for (const Case& c : kCases) {
        test::TableFileWriter kFile;
        kFile.Count(c.nCount).Bytes().Zeros(c.nBytesAfter);
        const std::vector<uint8_t> kBytes = Bytes(kFile);
        CsTableReader kReader(kBytes);
        // Starts at -1, which no case expects, so a 0 below proves that ReadCount wrote it, for a
        // refused count as well as for an empty section.
        int32_t nCount = -1;
        EXPECT_EQ(kReader.ReadCount(nCount, sizeof(sSAMPLE_RECORD)), c.bOk) << c.szName;
        EXPECT_EQ(nCount, c.nExpected) << c.szName;
        EXPECT_EQ(kReader.Failed(), !c.bOk) << c.szName;
    }
}

TEST(CsTableReader, PlainSectionsKeepTheLastRecordOfAKeyAndMoveOnAfterAnEmptyOne)
{
    test::TableFileWriter kFile;
    // Three sections follow each other without a gap. Key 7 comes twice here, so three records
    // leave two entries.
    kFile.PlainSection(std::vector<sSAMPLE_RECORD>{ Sample(7, 1), Sample(9, 2), Sample(7, 3) });
    kFile.Count(0);
    kFile.PlainSection(std::vector<sSAMPLE_RECORD>{ Sample(4, 4) });
    const std::vector<uint8_t> kBytes = Bytes(kFile);

    CsTableReader kReader(kBytes);
    CsRecordMap<sSAMPLE_RECORD> kFirst, kEmpty, kThird;
    auto keyOf = [](const sSAMPLE_RECORD& r) { return r.nId; };
    ASSERT_TRUE(ReadPlainSection(kReader, kFirst, keyOf));
    ASSERT_TRUE(ReadPlainSection(kReader, kEmpty, keyOf));
    ASSERT_TRUE(ReadPlainSection(kReader, kThird, keyOf));
    EXPECT_TRUE(kReader.AtEnd());

    ASSERT_EQ(kFirst.size(), 2u);
    ASSERT_NE(FindRecord(kFirst, 7), nullptr);
    EXPECT_EQ(FindRecord(kFirst, 7)->nValue, 3) << "the second record of key 7 replaces the first";
    EXPECT_TRUE(kEmpty.empty());
    ASSERT_NE(FindRecord(kThird, 4), nullptr) << "the section after an empty one starts right after its count";
    EXPECT_EQ(FindRecord(kThird, 4)->nValue, 4);
}

TEST(CsTableReader, PlainSectionShorterThanItsCountFails)
{
    test::TableFileWriter kFile;
    // 20 + 19 = 39 bytes where two records need 40. The first record is complete, yet it must not
    // reach the map.
    kFile.Count(2).Record(Sample(1, 1)).Bytes().Zeros(sizeof(sSAMPLE_RECORD) - 1);
    const std::vector<uint8_t> kBytes = Bytes(kFile);
    CsTableReader kReader(kBytes);
    CsRecordMap<sSAMPLE_RECORD> kMap;
    EXPECT_FALSE(ReadPlainSection(kReader, kMap, [](const sSAMPLE_RECORD& r) { return r.nId; }));
    EXPECT_TRUE(kMap.empty()) << "the count is refused before any record is read";
}

TEST(ReadBinWideText, ReadsTextsAndRefusesLengthsItCannotHold)
{
    struct Case {
        const char* szName;
        int32_t nLength;
        size_t nUnitsPresent;
        bool bOk;
    };
    // 2047 units is the longest text accepted. The case with 2048 has all its units present, so
    // only the limit can refuse it. 0x40000000 units are 0x80000000 bytes, which no longer fits a
    // signed 32-bit size.
    const Case kCases[] = {
        { "empty text", 0, 0, true },
        { "short text", 3, 3, true },
        { "longest text", 2047, 2047, true },
        { "one unit over the buffer", 2048, 2048, false },
        { "negative length", -1, 4, false },
        { "truncated units", 5, 4, false },
        { "length far beyond the file", 0x40000000, 8, false },
    };
    for (const Case& c : kCases) {
        test::TableFileWriter kFile;
        kFile.I32(c.nLength).Bytes().Wide(std::wstring(c.nUnitsPresent, L'x'));
        // Only good cases get this marker. Behind the truncated text its four bytes would count as
        // two more units and make the missing fifth one appear.
        if (c.bOk)
            kFile.U32(0xABCD); // what follows the text
        const std::vector<uint8_t> kBytes = Bytes(kFile);
        CsTableReader kReader(kBytes);
        // Old contents show that a failed read empties the text instead of leaving it as it was.
        std::wstring kText = L"old";
        EXPECT_EQ(ReadBinWideText(kReader, kText), c.bOk) << c.szName;
        if (c.bOk) {
            EXPECT_EQ(kText, std::wstring(static_cast<size_t>(c.nLength), L'x')) << c.szName;
            uint32_t nNext = 0;
            EXPECT_TRUE(kReader.Read(nNext) && nNext == 0xABCD) << c.szName << ": the text used exactly its bytes";
        } else {
            EXPECT_TRUE(kText.empty()) << c.szName;
            EXPECT_TRUE(kReader.Failed()) << c.szName;
        }
    }
}

TEST(ReadBinWideText, KeepsTheTextUpToItsFirstZeroUnit)
{
    test::TableFileWriter kFile;
    // The explicit 5 is needed, because a string built from the literal alone would end at the
    // zero and lose "cd".
    kFile.I32(5).Bytes().Wide(std::wstring(L"ab\0cd", 5));
    const std::vector<uint8_t> kBytes = Bytes(kFile);
    CsTableReader kReader(kBytes);
    std::wstring kText;
    ASSERT_TRUE(ReadBinWideText(kReader, kText));
    EXPECT_EQ(kText, L"ab");
    EXPECT_TRUE(kReader.AtEnd()) << "all five units are consumed";
}

TEST(ReadBinText, ReadsNarrowTextsWithTheSameLimits)
{
    test::TableFileWriter kFile;
    // The third text has all of its 2048 bytes in the file, so its refusal comes from the length
    // limit and not from missing data.
    kFile.Text("\xB0\xA1name").Text("").I32(2048).Bytes().Zeros(2048);
    const std::vector<uint8_t> kBytes = Bytes(kFile);
    CsTableReader kReader(kBytes);
    std::string kText;
    ASSERT_TRUE(ReadBinText(kReader, kText));
    EXPECT_EQ(kText, "\xB0\xA1name") << "code-page bytes are kept as read";
    ASSERT_TRUE(ReadBinText(kReader, kText));
    EXPECT_EQ(kText, "");
    EXPECT_FALSE(ReadBinText(kReader, kText)) << "2048 bytes do not fit the 2047-byte text buffer";
}

TEST(CsTableReader, KeyedAndPairSectionsReadTheirKeysBesideTheRecords)
{
    test::TableFileWriter kFile;
    // The keys -4 and 8 differ from the ids 1 and 2 inside the records, so the expected pairs show
    // that the key is taken from in front of the record.
    kFile.Count(2).I32(-4).Record(Sample(1, 10)).I32(8).Record(Sample(2, 20));
    // Key 1 appears twice, first with 100 and then with 300. The map must keep 300.
    kFile.Count(3).I32(1).I32(100).I32(2).I32(200).I32(1).I32(300);
    // A keyed entry needs 4 + 20 = 24 bytes and only the four of the key are there.
    kFile.Count(1).I32(5); // a keyed record without its record
    const std::vector<uint8_t> kBytes = Bytes(kFile);
    CsTableReader kReader(kBytes);

    std::vector<std::pair<int32_t, uint16_t>> kKeyed;
    ASSERT_TRUE(ReadKeyedSection<sSAMPLE_RECORD>(kReader, [&](int32_t nKey, const sSAMPLE_RECORD& r) {
        kKeyed.emplace_back(nKey, r.nValue);
        return true;
    }));
    EXPECT_EQ(kKeyed, (std::vector<std::pair<int32_t, uint16_t>>{ { -4, 10 }, { 8, 20 } }));

    std::map<int32_t, int32_t> kPairs;
    ASSERT_TRUE(ReadPairSection(kReader, kPairs));
    EXPECT_EQ(kPairs, (std::map<int32_t, int32_t>{ { 1, 300 }, { 2, 200 } })) << "the later value of a key wins";

    EXPECT_FALSE(ReadKeyedSection<sSAMPLE_RECORD>(kReader, [](int32_t, const sSAMPLE_RECORD&) { return true; }))
        << "a count whose keys and records are not all there";
}
