#include "client/table/CsBuffMng.h"

#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using table_test::SetText;

namespace {

using sBUFF_INFO = CsBuffMng::sBUFF_INFO;

sBUFF_INFO Buff(uint16_t nID, const wchar_t* szName, uint16_t nClass = 1, const char* szEffect = "")
{
    sBUFF_INFO kBuff{};
    kBuff.nID = nID;
    kBuff.nClass = nClass;
    SetText(kBuff.szName, szName);
    SetText(kBuff.szEffect, szEffect);
    return kBuff;
}

std::string BuffFile(const std::vector<sBUFF_INFO>& kBuffs)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(kBuffs);
    return kFile.Str();
}

constexpr const char* kEnglishBin = "Data\\Bin\\English";

class BuffTest : public table_test::ManagerTest<CsBuffMng> {
protected:
    BuffTest() : ManagerTest(kEnglishBin, "Buff.bin") {}
};

} // namespace

TEST_F(BuffTest, FindBuffUsesTheLow16BitsOfTheId)
{
    ASSERT_TRUE(LoadLoose(BuffFile({ Buff(5, L"힘"), Buff(65535, L"끝") })));
    ASSERT_NE(m_kTable.FindBuff(5), nullptr);
    EXPECT_STREQ(m_kTable.FindBuff(0x10005)->szName, L"힘");
    EXPECT_EQ(m_kTable.FindBuff(0x10005), m_kTable.FindBuff(5));
    EXPECT_STREQ(m_kTable.FindBuff(0xFFFFFFFF)->szName, L"끝");
    EXPECT_EQ(m_kTable.FindBuff(6), nullptr);
    EXPECT_EQ(m_kTable.FindBuff(0x10000), nullptr) << "id 0 is absent";
}

TEST_F(BuffTest, ALaterRecordOfAnIdReplacesTheEarlierOne)
{
    ASSERT_TRUE(LoadLoose(BuffFile({ Buff(9, L"old"), Buff(3, L"other"), Buff(9, L"new") })));
    EXPECT_EQ(m_kTable.GetBuffMap().size(), 2u);
    EXPECT_STREQ(m_kTable.FindBuff(9)->szName, L"new");
}

TEST_F(BuffTest, TextFieldsAreClosedOnTheirLastUnit)
{
    sBUFF_INFO kBuff = Buff(1, L"");
    std::fill(std::begin(kBuff.szName), std::end(kBuff.szName), L'n');
    std::fill(std::begin(kBuff.szDesc), std::end(kBuff.szDesc), L'd');
    std::fill(std::begin(kBuff.szEffect), std::end(kBuff.szEffect), 'e');
    kBuff.nCol23 = 0x4242;
    ASSERT_TRUE(LoadLoose(BuffFile({ kBuff })));
    const sBUFF_INFO* pBuff = m_kTable.FindBuff(1);
    ASSERT_NE(pBuff, nullptr);
    EXPECT_EQ(std::wcslen(pBuff->szName), 63u);
    EXPECT_EQ(std::wcslen(pBuff->szDesc), 127u);
    EXPECT_EQ(std::string(pBuff->szEffect).size(), 63u);
    EXPECT_EQ(pBuff->nCol23, 0x4242) << "the field after the effect name is untouched";
}

TEST(CsBuffMng, EffectPathDependsOnTheClassAndIsEmptyWithoutAnEffect)
{
    struct Case {
        uint16_t nClass;
        const char* szEffect;
        const char* szPath;
    };
    const Case kCases[] = {
        { 2, "Poison", "System\\DeBuff\\Poison.nif" },
        { 1, "Shield", "System\\Buff\\Shield.nif" },
        { 0, "Shield", "System\\Buff\\Shield.nif" },
        { 3, "Shield", "System\\Buff\\Shield.nif" },
        { 2, "", "" },
        { 1, "", "" },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CsBuffMng::GetEffectPath(Buff(1, L"", c.nClass, c.szEffect)), c.szPath) << c.nClass;

    sBUFF_INFO kFull = Buff(1, L"", 1);
    std::fill(std::begin(kFull.szEffect), std::end(kFull.szEffect), 'a');
    EXPECT_EQ(CsBuffMng::GetEffectPath(kFull), "System\\Buff\\" + std::string(64, 'a') + ".nif")
        << "an unterminated name stops at the field's end";
}

TEST_F(BuffTest, CountsOfZeroOrLessLoadEmpty)
{
    for (int32_t nCount : { 0, -1 }) {
        test::TableFileWriter kFile;
        kFile.Count(nCount);
        EXPECT_TRUE(LoadLoose(kFile.Str())) << nCount;
        EXPECT_TRUE(m_kTable.GetBuffMap().empty()) << nCount;
    }
}

TEST_F(BuffTest, AMissingOrShortFileFailsTheLoad)
{
    {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(kEnglishBin, FT_FILE));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\English\\Buff.bin 파일이 존재 하지 않습니다.");
    }
    test::TableFileWriter kShort;
    kShort.Count(2).Record(Buff(1, L"a"));
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(LoadLoose(kShort.Str()));
    EXPECT_TRUE(m_kTable.GetBuffMap().empty());
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(BuffTest, ThePackModeReadsTheSameFileOutOfArchiveOne)
{
    OpenArchives(test::TableFileSet(),
                 test::TableFileSet().Add("Data\\Bin\\English\\Buff.bin", BuffFile({ Buff(77, L"pack") })));
    ASSERT_TRUE(m_kTable.Load(kEnglishBin, FT_FILEPACK));
    ASSERT_NE(m_kTable.FindBuff(77), nullptr);
    EXPECT_STREQ(m_kTable.FindBuff(77)->szName, L"pack");
}
