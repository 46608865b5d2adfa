#include "client/table/CsRewardMng.h"

#include "TableTestFolder.h"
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

CsRewardMng::sINFO Reward(uint16_t nNumber, int32_t nItemId, uint16_t nCount, const wchar_t* szText = L"")
{
    CsRewardMng::sINFO kReward{};
    kReward.nNumber = nNumber;
    kReward.nItemId = nItemId;
    kReward.nItemCount = nCount;
    std::wcsncpy(kReward.szText, szText, 1023);
    std::strcpy(kReward.szEndTime, "2030-01-02 03:04:05");
    return kReward;
}

struct Group {
    int32_t nNumber;
    std::vector<CsRewardMng::sINFO> vRewards;
};

std::string RewardFile(const std::vector<Group>& vGroups)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vGroups.size()));
    for (const Group& g : vGroups)
        kFile.I32(g.nNumber).PlainSection(g.vRewards);
    return kFile.Str();
}

class RewardTableTest : public table_test::ManagerTest<CsRewardMng> {
protected:
    RewardTableTest() : ManagerTest(kKoreaBin, kFileName) {}
};

} // namespace

TEST_F(RewardTableTest, TheFirstRecordOfANumberAndTheFirstGroupOfANumberStay)
{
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
    for (int nMode : { 1, 4, -1 }) {
        EXPECT_FALSE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
        EXPECT_TRUE(m_kTable.GetGroupMap().empty()) << nMode;
    }

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Taiwan", FT_FILE));
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add(std::string(kKoreaBin) + "\\" + kFileName, RewardFile({ { 9, {} } })));
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Taiwan", FT_FILEPACK));
    ASSERT_EQ(kBoxes.Count(), 2u);
    for (const test::RecordedBox& kBox : kBoxes.Boxes())
        EXPECT_EQ(kBox.text, L"Data\\Bin\\Taiwan\\Reward.bin 파일이 존재 하지 않습니다.");
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK));
    EXPECT_NE(m_kTable.GetGroup(9), nullptr);
}

TEST_F(RewardTableTest, MalformedFilesFailCleanly)
{
    const std::string kGood = RewardFile({ { 1, { Reward(5, 100, 2) } } });
    using Case = table_test::FileCase;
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
