/*
 * Checks how CsBuffMng loads buff records and looks them up by id, using records made by Buff and
 * turned into file bytes by BuffFile. The tests cover id truncation, duplicate ids, unterminated
 * texts, odd counts and failed loads, then the archive and workbook sources. GetEffectPath is
 * tested apart from loading, since it works on a record alone. The workbook test writes the same
 * buffs in both forms and expects equal records for two countries.
 */
#include "client/table/CsBuffMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"

#include <cstring>
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using table_test::SetText;

namespace {

using sBUFF_INFO = CsBuffMng::sBUFF_INFO;

// The braces zero the whole record first, so a field that a test does not set is 0 and an unset
// text is empty.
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

// The lookup drops the high half of the id: 0x10005 becomes 5, 0xFFFFFFFF becomes 65535 and
// 0x10000 becomes 0.
TEST_F(BuffTest, FindBuffUsesTheLow16BitsOfTheId)
{
    ASSERT_TRUE(LoadLoose(BuffFile({ Buff(5, L"힘"), Buff(65535, L"끝") })));
    ASSERT_NE(m_kTable.FindBuff(5), nullptr);
    EXPECT_STREQ(m_kTable.FindBuff(0x10005)->szName, L"힘");
    // Comparing pointers shows that both ids reach the same stored record, not two equal ones.
    EXPECT_EQ(m_kTable.FindBuff(0x10005), m_kTable.FindBuff(5));
    EXPECT_STREQ(m_kTable.FindBuff(0xFFFFFFFF)->szName, L"끝");
    EXPECT_EQ(m_kTable.FindBuff(6), nullptr);
    EXPECT_EQ(m_kTable.FindBuff(0x10000), nullptr) << "id 0 is absent";
}

TEST_F(BuffTest, ALaterRecordOfAnIdReplacesTheEarlierOne)
{
    ASSERT_TRUE(LoadLoose(BuffFile({ Buff(9, L"old"), Buff(3, L"other"), Buff(9, L"new") })));
    // Three records leave two entries, since the second record with id 9 takes the place of the
    // first instead of adding to it.
    EXPECT_EQ(m_kTable.GetBuffMap().size(), 2u);
    EXPECT_STREQ(m_kTable.FindBuff(9)->szName, L"new");
}

TEST_F(BuffTest, TextFieldsAreClosedOnTheirLastUnit)
{
    sBUFF_INFO kBuff = Buff(1, L"");
    // The three arrays are filled to the end with no terminator. The loader has to overwrite the
    // last unit with one, which costs a character: 64 units give a length of 63, and 128 give 127.
    // Without it, the length checks below would run on into the next field.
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
    // Only class 2 selects the DeBuff folder; 0, 1 and 3 all fall to Buff. An empty effect name
    // gives an empty path instead of a path to a file named just ".nif".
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

    // This record never went through a load, so nothing has closed its text. The function must
    // stop at the array size by itself, and all 64 characters appear in the path, where a loaded
    // record would keep 63.
    sBUFF_INFO kFull = Buff(1, L"", 1);
    std::fill(std::begin(kFull.szEffect), std::end(kFull.szEffect), 'a');
    EXPECT_EQ(CsBuffMng::GetEffectPath(kFull), "System\\Buff\\" + std::string(64, 'a') + ".nif")
        << "an unterminated name stops at the field's end";
}

TEST_F(BuffTest, CountsOfZeroOrLessLoadEmpty)
{
    // A negative count is read as no records, not as a damaged file.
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
        // The inner scope ends this recorder before the next one starts, so the second count
        // covers only the short file.
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(kEnglishBin, FT_FILE));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\English\\Buff.bin 파일이 존재 하지 않습니다.");
    }
    test::TableFileWriter kShort;
    // The count promises two records but one follows. The complete one must not stay in the map
    // after the failure.
    kShort.Count(2).Record(Buff(1, L"a"));
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(LoadLoose(kShort.Str()));
    EXPECT_TRUE(m_kTable.GetBuffMap().empty());
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(BuffTest, ThePackModeReadsTheSameFileOutOfArchiveOne)
{
    // The second argument fills archive one; the first archive is left empty. No loose file is
    // written, so the record can only come from the archive.
    OpenArchives(test::TableFileSet(),
                 test::TableFileSet().Add("Data\\Bin\\English\\Buff.bin", BuffFile({ Buff(77, L"pack") })));
    ASSERT_TRUE(m_kTable.Load(kEnglishBin, FT_FILEPACK));
    ASSERT_NE(m_kTable.FindBuff(77), nullptr);
    EXPECT_STREQ(m_kTable.FindBuff(77)->szName, L"pack");
}

TEST_F(BuffTest, TheWorkbookLoadsTheSameBuffsByTheCountrysTextRule)
{
    struct Case {
        int nCountry;
        const char* szBin;
        const wchar_t* szName;  // 们 is no character of code page 949: only the wide rule keeps it
    };
    for (const Case& c : { Case{ 100, "Data\\Bin\\Korea_Tr", L"힘의 축복" }, Case{ 105, "Data\\Bin\\Taiwan", L"我们的力量" } }) {
        SCOPED_TRACE(c.nCountry);
        // Must be set before the workbook load, because the country decides which name column is
        // read and by which text rule.
        g_nCountryCode = c.nCountry;
        std::vector<sBUFF_INFO> kBuffs = { Buff(5, c.szName, 1, "buff_fire"), Buff(65535, L"끝", 2, "") };
        // The description holds a real line break, which the workbook stores as a backslash and an
        // n; the loader has to turn that back.
        SetText(kBuffs[0].szDesc, L"공격력 증가\n두 번째 줄");
        kBuffs[0].nCol5 = 65535;
        kBuffs[0].nGroup = 7;
        kBuffs[0].nCol14 = -3;
        kBuffs[0].nCol15 = 100000;
        kBuffs[0].nCol17Flag = 1;
        kBuffs[0].nCol23 = 9;
        WriteTableFile(c.szBin, BuffFile(kBuffs));

        test::WorkbookWriter kBook;
        kBook.Sheet(L"Buff_Code").Row(0, { L"head" }).Row(1, { L"head" });
        int nRow = 2;
        for (const sBUFF_INFO& k : kBuffs) {
            std::vector<test::Cell> kRow(24);
            kRow[1] = k.nID;
            // Only this country's name column is filled, 2 for country 100 and 3 for 105, so
            // reading the wrong one would give an empty name.
            kRow[c.nCountry == 100 ? 2 : 3] = std::wstring(k.szName);
            std::wstring kDesc = k.szDesc;
            // Restarting the search from the beginning is fine, as the replacement contains no
            // line break and the loop runs out.
            for (size_t i = kDesc.find(L'\n'); i != std::wstring::npos; i = kDesc.find(L'\n'))
                kDesc.replace(i, 1, L"\\n");
            kRow[4] = kDesc;
            kRow[5] = k.nCol5;
            kRow[6] = k.nClass;
            kRow[13] = k.nGroup;
            kRow[14] = k.nCol14;
            kRow[15] = k.nCol15;
            // The cell holds 5 where the file record holds 1, so the loader must reduce any
            // nonzero value to 1 for the records to match.
            kRow[17] = k.nCol17Flag ? 5 : 0;
            kRow[18] = std::wstring(k.szEffect, k.szEffect + std::strlen(k.szEffect));
            kRow[23] = k.nCol23;
            kBook.Row(nRow++, kRow);
        }
        // 65536 does not fit the 16-bit id and would wrap to 0. If the row were taken, the
        // workbook table would have a record that the file table lacks.
        kBook.Row(nRow, { test::Cell(), 65536, L"id 65536: skipped" });
        ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Buff")));

        CsBuffMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(c.szBin, FT_FILE));
        ASSERT_TRUE(kWorkbook.Load(c.szBin, FT_EXCEL));
        table_test::ExpectSameRecords(kFileTable.GetBuffMap(), kWorkbook.GetBuffMap());
    }
}
