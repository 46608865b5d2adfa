/*
 * Builds battle tables as bytes, archive entries and a workbook, loads them through
 * CsBattleTableMng and checks the three maps it exposes. WriteBaseSet and FullFile lay out the
 * binary form, which the fixture hands to the loader as a loose file or from an archive. A load
 * reads base settings, rewards and enterable values in that order, so damage in a late section has
 * to undo the earlier ones too. The last test loads the same content from a file and from a
 * workbook and compares the results.
 */
#include "client/table/CsBattleTableMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"

#include <algorithm>
#include <iterator>
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using table_test::BuildFile;

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";
constexpr const char* kFileName = "BattleTable.bin";

// Writes one entry in file order. The trailing numbers are derived from the group, so a misread
// offset shows up: group 7 gives 70, 71 and so on up to 76.
void WriteBaseSet(test::TableFileWriter& kFile, uint8_t nFlag, int32_t nGroup, uint32_t nValue, const std::string& kText)
{
    kFile.U8(nFlag).I32(nGroup).U32(nValue).Text(kText);
    for (int32_t n = 0; n < CsBattleTableMng::kNumberCount; ++n)
        kFile.I32(nGroup * 10 + n);
}

// Base settings: key 3 twice (one entry each) and key 0 with none; rewards: key 3 with two pairs;
// enterable values: key 1 with none and key 2 with two.
std::string FullFile()
{
    test::TableFileWriter kFile;
    // This counts key blocks, not distinct keys: the three blocks below end up as two map keys,
    // because key 3 comes twice.
    kFile.Count(3);
    kFile.I32(3).Count(1);
    WriteBaseSet(kFile, 1, 7, 0xFFFFFFFFu, "0123456789");
    kFile.I32(0).Count(0);
    kFile.I32(3).Count(1);
    WriteBaseSet(kFile, 0, 8, 2, "");
    // One key block for key 3 with two pairs, (100, -1) and (200, 5); the negative second value
    // shows that this half of the pair is signed.
    kFile.Count(1).I32(3).Count(2).U32(100).I32(-1).U32(200).I32(5);
    kFile.Count(2).I32(1).Count(0).I32(2).Count(2).U32(11).U32(12);
    return kFile.Str();
}

class BattleTableTest : public table_test::ManagerTest<CsBattleTableMng> {
protected:
    BattleTableTest() : ManagerTest(kKoreaBin, kFileName) {}

    // Looks at all three maps, because a load that fails in the last section must not leave the
    // base settings it had already read.
    bool IsEmpty() const
    {
        return m_kTable.GetBaseSetMap().empty() && m_kTable.GetRewardMap().empty() &&
               m_kTable.GetEnterableMap().empty();
    }
};

} // namespace

TEST_F(BattleTableTest, EverySectionFillsItsListsAndRepeatedKeysAppend)
{
    ASSERT_TRUE(LoadLoose(FullFile()));
    const auto& kBase = m_kTable.GetBaseSetMap();
    ASSERT_EQ(kBase.size(), 2u);
    const std::vector<CsBattleTableMng::sBASE_SET>& vSets = kBase.at(3);
    ASSERT_EQ(vSets.size(), 2u) << "the second block of key 3 appends";
    EXPECT_EQ(vSets[0].nFlag, 1);
    EXPECT_EQ(vSets[0].nGroup, 7);
    // The highest 32-bit value has to come back unsigned, neither as -1 nor clamped.
    EXPECT_EQ(vSets[0].nValue, 0xFFFFFFFFu);
    EXPECT_EQ(vSets[0].kText, "0123456789") << "a text of 10 bytes";
    EXPECT_EQ(vSets[0].aNumber[0], 70);
    EXPECT_EQ(vSets[0].aNumber[6], 76);
    EXPECT_EQ(vSets[1].nGroup, 8);
    EXPECT_TRUE(vSets[1].kText.empty());
    // at() throws for an absent key, so this line also proves that key 0 was stored.
    EXPECT_TRUE(kBase.at(0).empty()) << "key 0 is an ordinary key, kept without entries";

    const auto& kReward = m_kTable.GetRewardMap();
    ASSERT_EQ(kReward.at(3).size(), 2u);
    EXPECT_EQ(kReward.at(3)[0].nFirst, 100u);
    EXPECT_EQ(kReward.at(3)[0].nSecond, -1);
    EXPECT_EQ(kReward.at(3)[1].nFirst, 200u);

    const auto& kEnterable = m_kTable.GetEnterableMap();
    ASSERT_EQ(kEnterable.size(), 2u);
    EXPECT_TRUE(kEnterable.at(1).empty()) << "a key with 0 values has an empty list";
    EXPECT_EQ(kEnterable.at(2), (std::vector<uint32_t>{ 11, 12 }));
}

TEST_F(BattleTableTest, AFirstSectionOfZeroKeysStillReadsTheOthers)
{
    test::TableFileWriter kFile;
    // An empty section is just its count, so the reward count follows directly; a loader that
    // stopped at the first zero would leave the other two maps empty.
    kFile.Count(0);
    kFile.Count(1).I32(4).Count(1).U32(1).I32(2);
    kFile.Count(1).I32(5).Count(1).U32(9);
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    EXPECT_TRUE(m_kTable.GetBaseSetMap().empty());
    EXPECT_EQ(m_kTable.GetRewardMap().at(4).size(), 1u);
    EXPECT_EQ(m_kTable.GetEnterableMap().at(5), (std::vector<uint32_t>{ 9 }));
}

TEST_F(BattleTableTest, AMissingFileFailsWithItsPathAndOtherModesLoadNothing)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILE));
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no archive open";
    EXPECT_EQ(kBoxes.Count(), 1u) << "a closed archive is not a missing file";
    // The entry sits under another folder, so the lookup for Korea_Tr misses although an archive
    // is now open, and the later HongKong load can succeed from the same archive.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\HongKong\\BattleTable.bin", FullFile()));
    EXPECT_FALSE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no such entry";
    ASSERT_EQ(kBoxes.Count(), 2u);
    // Both boxes carry the same text: a missing loose file and a missing archive entry are
    // reported alike.
    for (const test::RecordedBox& kBox : kBoxes.Boxes())
        EXPECT_EQ(kBox.text, L"Data\\Bin\\Korea_Tr\\BattleTable.bin 파일이 존재 하지 않습니다.");

    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\HongKong", FT_FILEPACK));
    EXPECT_EQ(m_kTable.GetBaseSetMap().at(3).size(), 2u);
    // Clears what the HongKong load left, so the checks in the loop below start from an empty
    // table.
    m_kTable.Delete();
    EXPECT_TRUE(IsEmpty());

    // With a good loose file in place, an empty table after these modes means that they do not
    // read it, not that it was missing. They still report success.
    WriteTableFile(kKoreaBin, FullFile());
    for (int nMode : { 1, 4, -1 }) {
        EXPECT_TRUE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
        EXPECT_TRUE(IsEmpty()) << nMode;
    }
}

TEST_F(BattleTableTest, MalformedFilesFailCleanly)
{
    const std::string kGood = FullFile();
    using Case = table_test::FileCase;
    // Each case breaks one rule of the layout. An entry takes at least 41 bytes (1 + 4 + 4, a
    // 4-byte text length and seven 4-byte numbers), yet the fourth case has only 8 left. Fifty
    // pairs would need 400 bytes where 4 remain. The cut file loses one byte of its final value
    // after everything else was read, and the last case shows that leftover bytes are an error as
    // well.
    const Case kCases[] = {
        { "empty file", "" },
        { "two sections only", BuildFile([](auto& f) { f.Count(0).Count(0); }) },
        { "key count beyond the file", BuildFile([](auto& f) { f.Count(100).Count(0).Count(0); }) },
        { "entry count beyond the file", BuildFile([](auto& f) { f.Count(1).I32(1).Count(1).Count(0).Count(0); }) },
        { "text longer than 2047 bytes", BuildFile([](auto& f) {
              f.Count(1).I32(1).Count(1);
              // One byte over the limit of 2047. The rest of the entry and the two empty sections
              // are well formed, so only the length can cause the failure.
              WriteBaseSet(f, 1, 1, 1, std::string(2048, 'x'));
              f.Count(0).Count(0);
          }) },
        { "negative text length", BuildFile([](auto& f) {
              // Written by hand because WriteBaseSet takes its length from a real string and
              // cannot produce -5. The 28 zero bytes fill the place of the seven numbers.
              f.Count(1).I32(1).Count(1).U8(1).I32(1).U32(1).I32(-5).Bytes().Zeros(28);
              f.Count(0).Count(0);
          }) },
        { "pair count beyond the file", BuildFile([](auto& f) { f.Count(0).Count(1).I32(1).Count(50).Count(0); }) },
        { "last value cut short", kGood.substr(0, kGood.size() - 1) },
        { "bytes after the last section", kGood + std::string(4, '\0') },
    };
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        EXPECT_TRUE(IsEmpty()) << c.szName;
        // A box belongs to a missing file; a file that exists but is malformed fails silently.
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
    }
}

namespace {

bool SameBaseSet(const CsBattleTableMng::sBASE_SET& a, const CsBattleTableMng::sBASE_SET& b)
{
    return a.nFlag == b.nFlag && a.nGroup == b.nGroup && a.nValue == b.nValue && a.kText == b.kText &&
           std::equal(std::begin(a.aNumber), std::end(a.aNumber), std::begin(b.aNumber));
}
bool SameReward(const CsBattleTableMng::sREWARD& a, const CsBattleTableMng::sREWARD& b)
{
    return a.nFirst == b.nFirst && a.nSecond == b.nSecond;
}

// The same keys, and under each the same list by `same`.
template <class Map, class Same> bool SameLists(const Map& a, const Map& b, Same same)
{
    // The four-iterator form of std::equal also compares lengths, so an extra key or entry on
    // either side gives false. Elements are paired by position, which makes the order within each
    // list count too.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& x, const auto& y) {
        return x.first == y.first && std::equal(x.second.begin(), x.second.end(), y.second.begin(), y.second.end(), same);
    });
}

} // namespace

TEST_F(BattleTableTest, TheWorkbookLoadsTheSameListsAsTheFile)
{
    g_nCountryCode = 100;
    // Base settings: key 3 twice, key 0 from an empty key cell; rewards: key 3 twice; enterable: key 2.
    test::TableFileWriter kFile;
    kFile.Count(2);
    // Key 0 comes first here but second on the sheet, and key 3 has one block here but two
    // separated rows there. Both forms must still give the same lists.
    kFile.I32(0).Count(1);
    // 4000000000 is above the signed 32-bit maximum of 2147483647, so a cell read as a signed int
    // would not match. Group -8 gives the numbers -80 to -74.
    WriteBaseSet(kFile, 0, -8, 4000000000u, "");
    kFile.I32(3).Count(2);
    WriteBaseSet(kFile, 1, 7, 5, "\xC0\xFC\xC5\xF5 \xBC\xB3\xC1\xA4");  // "전투 설정" in code page 949
    WriteBaseSet(kFile, 1, 9, 6, "\xB5\xD1\xC2\xB0");                  // "둘째"
    kFile.Count(1).I32(3).Count(2).U32(100).I32(-1).U32(200).I32(5);
    kFile.Count(1).I32(2).Count(2).U32(11).U32(12);
    WriteTableFile(kKoreaBin, kFile.Str());

    auto baseSetRow = [](int32_t nKey, bool bFlag, int32_t nGroup, uint32_t nValue, const wchar_t* szText) {
        std::vector<test::Cell> kRow(19);
        kRow[0] = bFlag;
        kRow[1] = nKey == 0 ? test::Cell() : test::Cell(nKey);
        kRow[3] = nGroup;
        kRow[5] = nValue;
        kRow[7] = szText;
        // The seven numbers are not in adjacent columns: 11 and 14 to 16 are skipped. For group 7
        // the fourth number, 73, therefore belongs in column 12.
        const int kColumns[] = { 8, 9, 10, 12, 13, 17, 18 };
        for (int n = 0; n < 7; ++n)
            kRow[static_cast<size_t>(kColumns[n])] = nGroup * 10 + n;
        return kRow;
    };
    test::WorkbookWriter kBook;
    // Rows count from 0 and the first two are headings on each of the three sheets, so data starts
    // at row 2.
    kBook.Sheet(L"Base_Set").Row(0, { L"head" }).Row(1, { L"head" });
    kBook.Row(2, baseSetRow(3, true, 7, 5, L"전투 설정"))
        .Row(3, baseSetRow(0, false, -8, 4000000000u, L""))
        .Row(4, baseSetRow(3, true, 9, 6, L"둘째"));
    kBook.Sheet(L"Reward").Row(0, { L"head" }).Row(1, { L"head" });
    // Key, first and second value sit in columns 0, 2 and 4. A list is built from several rows
    // that repeat the key, one pair per row.
    kBook.Row(2, { 3, test::Cell(), 100, test::Cell(), -1 }).Row(3, { 3, test::Cell(), 200, test::Cell(), 5 });
    kBook.Sheet(L"Enterable").Row(0, { L"head" }).Row(1, { L"head" });
    kBook.Row(2, { 2, test::Cell(), 11 }).Row(3, { 2, test::Cell(), 12 });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetBattleWorkbookPath()));

    // Two separate tables, so that both results are alive at once for the comparison.
    CsBattleTableMng kFileTable, kWorkbook;
    ASSERT_TRUE(kFileTable.Load(kKoreaBin, FT_FILE));
    ASSERT_TRUE(kWorkbook.Load(kKoreaBin, FT_EXCEL));
    EXPECT_TRUE(SameLists(kWorkbook.GetBaseSetMap(), kFileTable.GetBaseSetMap(), SameBaseSet));
    EXPECT_TRUE(SameLists(kWorkbook.GetRewardMap(), kFileTable.GetRewardMap(), SameReward));
    EXPECT_EQ(kWorkbook.GetEnterableMap(), kFileTable.GetEnterableMap());
    EXPECT_EQ(kWorkbook.GetBaseSetMap().count(0), 1u) << "an empty key cell is key 0";
}
