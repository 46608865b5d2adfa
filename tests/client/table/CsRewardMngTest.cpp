/*
 * Loads the reward table from bytes it builds itself and checks which groups and records come out.
 * Most tests build a file with RewardFile and hand it to LoadLoose, which fills the fixture's
 * m_kTable; the mode test and the workbook test write files and call Load with a folder and a
 * mode. The loose, packed and workbook forms must lead to the same kind of group map, so the last
 * test loads a file and a workbook of the same rewards and compares the records byte by byte. A
 * malformed file must fail without a message box and leave the map empty.
 */
#include "client/table/CsRewardMng.h"

#include "RewardTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";
constexpr const char* kFileName = "Reward.bin";

using reward_data::Group;
using reward_data::Reward;
using reward_data::RewardFile;
using reward_data::RewardRow;

class RewardTableTest : public table_test::ManagerTest<CsRewardMng> {
protected:
    RewardTableTest() : ManagerTest(kKoreaBin, kFileName) {}
};

} // namespace

TEST_F(RewardTableTest, TheFirstRecordOfANumberAndTheFirstGroupOfANumberStay)
{
    // One load covers both kinds of repeat: number 5 comes twice inside group 1, and group 1 comes
    // twice in the file. Of the three records in the first group 1 two remain, item 100 under
    // number 5 and item 101 under number 6.
    ASSERT_TRUE(LoadLoose(RewardFile({
        { 1, { Reward(5, 100, 2, L"첫 보상"), Reward(5, 999, 9), Reward(6, 101, 1) } },
        { 2, {} },
        { 1, { Reward(7, 102, 1) } },
    })));

    const CsRewardMng::sINFO* pReward = m_kTable.FindReward(1, 5);
    ASSERT_NE(pReward, nullptr);
    EXPECT_EQ(pReward->nItemId, 100) << "the first record of number 5 stays";
    EXPECT_EQ(pReward->nItemCount, 2);
    EXPECT_STREQ(pReward->szText, L"첫 보상");
    EXPECT_STREQ(pReward->szEndTime, "2030-01-02 03:04:05");
    ASSERT_NE(m_kTable.GetGroup(1), nullptr);
    EXPECT_EQ(m_kTable.GetGroup(1)->size(), 2u);
    EXPECT_EQ(m_kTable.FindReward(1, 7), nullptr) << "the repeated group 1 is dropped whole";

    ASSERT_NE(m_kTable.GetGroup(2), nullptr) << "a group without records still exists";
    EXPECT_TRUE(m_kTable.GetGroup(2)->empty());
    EXPECT_EQ(m_kTable.GetGroup(3), nullptr);
    EXPECT_EQ(m_kTable.FindReward(3, 5), nullptr);
}

TEST_F(RewardTableTest, TextFieldsFilledToTheEndAreClosed)
{
    CsRewardMng::sINFO kReward = Reward(1, 1, 1);
    // The fill leaves no terminator in any of the three text fields. The load has to put one on
    // the last unit, which costs one character: 1024 units give 1023 characters, and the 64-byte
    // fields give 63.
    std::wmemset(kReward.szText, L'가', 1024);
    std::memset(kReward.szEndTime, '9', 64);
    std::memset(kReward.szCol2, 'x', 64);
    ASSERT_TRUE(LoadLoose(RewardFile({ { 4, { kReward } } })));
    const CsRewardMng::sINFO* pReward = m_kTable.FindReward(4, 1);
    ASSERT_NE(pReward, nullptr);
    EXPECT_EQ(std::wstring(pReward->szText), std::wstring(1023, L'가'));
    EXPECT_EQ(std::string(pReward->szEndTime), std::string(63, '9'));
    EXPECT_EQ(std::string(pReward->szCol2), std::string(63, 'x'));
    EXPECT_EQ(pReward->nItemId, 1) << "the fields after the texts are untouched";
}

TEST_F(RewardTableTest, UnknownModesFailAndAMissingFileFailsWithItsPath)
{
    WriteTableFile(kKoreaBin, RewardFile({ { 1, { Reward(1, 1, 1) } } }));
    // A good file lies in the folder, so the mode number alone makes these loads fail.
    for (int nMode : { 1, 4, -1 }) {
        EXPECT_FALSE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
        EXPECT_TRUE(m_kTable.GetGroupMap().empty()) << nMode;
    }

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Taiwan", FT_FILE));
    // The archive holds the file under the Korea_Tr folder only. The Taiwan load therefore fails
    // for want of the entry, not for want of an open archive, and has to show the same text as the
    // loose load before it.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add(std::string(kKoreaBin) + "\\" + kFileName, RewardFile({ { 9, {} } })));
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Taiwan", FT_FILEPACK));
    ASSERT_EQ(kBoxes.Count(), 2u);
    for (const test::RecordedBox& kBox : kBoxes.Boxes())
        EXPECT_EQ(kBox.text, L"Data\\Bin\\Taiwan\\Reward.bin 파일이 존재 하지 않습니다.");
    // The same table object, after several failed loads, must still take a good one.
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK));
    EXPECT_NE(m_kTable.GetGroup(9), nullptr);
}

TEST_F(RewardTableTest, MalformedFilesFailCleanly)
{
    const std::string kGood = RewardFile({ { 1, { Reward(5, 100, 2) } } });
    using Case = table_test::FileCase;
    // The cuts rely on the layout: bytes 0 to 3 are the group count, bytes 8 to 11 the record
    // count of the first group. The replaced group count is 65536 in little-endian order. Its
    // string is built with an explicit length of 4, since a plain literal would end at the first
    // zero byte.
    const Case kCases[] = {
        { "empty file", "" },
        { "group count beyond the file", RewardFile({ { 1, {} } }).replace(0, 4, std::string("\x00\x00\x01\x00", 4)) },
        { "record count beyond the file", kGood.substr(0, 8) + std::string("\x02\x00\x00\x00", 4) + kGood.substr(12) },
        { "record cut short", kGood.substr(0, kGood.size() - 2) },
        { "bytes after the last group", kGood + "\x01" },
    };
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        EXPECT_TRUE(m_kTable.GetGroupMap().empty()) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
    }
}

// Each country's sheets become groups 1, 2, ... in its order; the file holds the same groups.
TEST_F(RewardTableTest, TheWorkbookLoadsTheCountrysSheetsAsTheFileGroups)
{
    struct Case {
        int nCountry;
        const char* szBin;
    };
    for (const Case& c : { Case{ 100, "Data\\Bin\\Korea_Tr" }, Case{ 102, "Data\\Bin\\English" },
                           Case{ 103, "Data\\Bin\\Thailand" }, Case{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(c.nCountry);
        // Set before the workbook path is asked for and the loads run, because neither takes the
        // country as a parameter.
        g_nCountryCode = c.nCountry;
        const std::vector<const char*> kSheets = CsRewardMng::GetRewardSheets(c.nCountry);
        test::WorkbookWriter kBook;
        std::vector<Group> kGroups;
        // Every sheet is written under every country; the rewards tell the sheets apart.
        const char* const kAllSheets[] = { "Lumira", "Kashen", "Orvel", "Tazuri", "Breska", "Mondra", "Velthe", "Ysola" };
        for (int s = 0; s < 8; ++s) {
            const std::string kName = kAllSheets[s];
            kBook.Sheet(std::wstring(kName.begin(), kName.end())).Row(0, { L"no", L"text" }).Row(1, { L"", L"" });
            if (s == 2)
                continue;  // an empty sheet: no group
            // The item ids carry the sheet number: sheet 3 gives items 1003 and 2003. A group
            // filled from the wrong sheet then fails the byte compare.
            CsRewardMng::sINFO k1 = Reward(1, 1000 + s, 3, L"보상 상자");
            std::strcpy(k1.szCol2, "note");
            const CsRewardMng::sINFO k2 = Reward(2, 2000 + s, 1, c.nCountry == 103 ? L"รางวัล" : L"두 번째");
            RewardRow(kBook, 2, k1);
            RewardRow(kBook, 3, k2);
            // The file gets k1 and k2 only, so this repeat of number 1 must be dropped by the
            // workbook load as well.
            RewardRow(kBook, 4, Reward(1, 9999, 9, L"a later row of number 1"));
            // A sheet's group number is its place in the country's list plus one, so the sheet at
            // index 2 becomes group 3. A sheet the country does not list adds nothing to the file.
            for (size_t g = 0; g < kSheets.size(); ++g) {
                if (kSheets[g] == kName)
                    kGroups.push_back(Group{ static_cast<int32_t>(g + 1), { k1, k2 } });
            }
        }
        ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetRewardWorkbookPath()));
        WriteTableFile(c.szBin, RewardFile(kGroups));

        CsRewardMng kFile, kWorkbook;
        ASSERT_TRUE(kFile.Load(c.szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(c.szBin, FT_EXCEL));
        // Equal sizes together with the lookups below rule out a group that exists on one side
        // only. For country 105 the list is empty, so both maps are empty and the loop has nothing
        // to do.
        ASSERT_EQ(kFile.GetGroupMap().size(), kWorkbook.GetGroupMap().size());
        for (const auto& [nGroup, kRewards] : kFile.GetGroupMap()) {
            const CsRewardMng::GROUP* pGroup = kWorkbook.GetGroup(nGroup);
            ASSERT_NE(pGroup, nullptr) << nGroup;
            ASSERT_EQ(pGroup->size(), kRewards.size());
            for (const auto& [nNumber, pReward] : kRewards) {
                ASSERT_EQ(pGroup->count(nNumber), 1u);
                // The compare takes in the whole struct, also the bytes behind the end of each
                // text, so both loads must leave the same bytes there.
                EXPECT_EQ(std::memcmp(pReward.get(), pGroup->at(nNumber).get(), sizeof(CsRewardMng::sINFO)), 0)
                    << nGroup << "/" << nNumber;
            }
        }
    }
    EXPECT_EQ(CsRewardMng::GetRewardSheets(102)[0], CsRewardMng::GetRewardSheets(100)[1]) << "102 swaps the first two";
    EXPECT_TRUE(CsRewardMng::GetRewardSheets(105).empty());
}
