/*
 * Checks the tamer table, which loads tamers and their emotions from one file and finds an emotion
 * by the chat command typed for it. Sample records are turned into file bytes or workbook sheets,
 * loaded in one of the three modes, and then read back through the two maps or the command search.
 * The tests fix which commands count as searchable, how duplicates and damaged files are handled,
 * and how country 102 limits the description text.
 */
#include "client/table/CsTamerMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"
#include "TamerTableData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

using namespace tamer_data;

// The stored count is the number of commands that begin with a slash, yet the search uses it as a
// limit on positions. That is why "b" is found without a slash while "/c" in the third place is
// not. Emotion 5 comes first in the file, but the search goes by ascending id, so "/a" belongs to
// emotion 1.
TEST_F(TamerTest, EmotionCommandsAreFoundOnlyAmongTheCountedOnes)
{
    // Emotion 1: "/a", "b", "/c" gives a count of 2, so only "/a" and "b" are matched.
    ASSERT_TRUE(LoadLoose(TamerFile({}, {
        Emotion(5, { L"/wave", L"/a" }),
        Emotion(1, { L"/a", L"b", L"/c" }),
        Emotion(3, { L"/sit", L"/앉기", L"/x", L"/y", L"/z" }),
    })));
    struct Case {
        const wchar_t* szText;
        int32_t nEmotion;  // 0: none
        int32_t nIndex;
    };
    const Case kCases[] = {
        { L"/a", 1, 0 },       // emotion 5 has it too: the lower id wins
        { L"b", 1, 1 },
        { L"/c", 0, 0 },       // third command, beyond the count
        { L"/wave", 5, 0 },
        { L"/앉기", 3, 1 },
        { L"/z", 3, 4 },
        { L"/A", 0, 0 },       // case matters
        { L"/wav", 0, 0 },     // whole texts only
        { L"", 0, 0 },
    };
    for (const Case& c : kCases) {
        // No command has the index -7, so finding it unchanged after a failed search proves that
        // the output argument was not written.
        int32_t nIndex = -7;
        const sEMOTION* pEmotion = m_kTable.FindEmotionByCommand(c.szText, nIndex);
        if (c.nEmotion == 0) {
            EXPECT_EQ(pEmotion, nullptr) << c.szText;
            EXPECT_EQ(nIndex, -7) << "left as it was: " << c.szText;
            continue;
        }
        ASSERT_NE(pEmotion, nullptr) << c.szText;
        EXPECT_EQ(pEmotion->nEmotionID, c.nEmotion) << c.szText;
        EXPECT_EQ(nIndex, c.nIndex) << c.szText;
    }
    int32_t nIndex = 0;
    EXPECT_EQ(m_kTable.FindEmotionByCommand(nullptr, nIndex), nullptr);
}

// Id 80002 appears twice with another tamer between, and the name of the later record must win.
// The other fields are spot checks across the record: a shift in its layout would show up in the
// narrow text, the number array or the closing text.
TEST_F(TamerTest, TamersAreReadWholeAndALaterIdWins)
{
    sTAMER kFull = Tamer(80001, L"");
    // Fills the description without a terminator, so the loader must give up the last of its 512
    // units to close it.
    std::fill(std::begin(kFull.szDesc), std::end(kFull.szDesc), L'd');
    ASSERT_TRUE(LoadLoose(TamerFile({ Tamer(80002, L"old"), kFull, Tamer(80002, L"마사루") }, {})));
    EXPECT_EQ(m_kTable.GetTamerMap().size(), 2u);
    const sTAMER* pTamer = FindRecord(m_kTable.GetTamerMap(), 80002);
    ASSERT_NE(pTamer, nullptr);
    EXPECT_STREQ(pTamer->szName, L"마사루");
    EXPECT_STREQ(pTamer->szNarrow, "tamer_a");
    EXPECT_EQ(pTamer->nType, 3);
    EXPECT_EQ(pTamer->aValue[4], 23);
    EXPECT_STREQ(pTamer->szText29, L"끝");
    EXPECT_EQ(std::wcslen(FindRecord(m_kTable.GetTamerMap(), 80001)->szDesc), 511u)
        << "a full description is closed on its last unit";
}

// An emotion holds five commands, so a count of 5 is the highest valid value. The first load
// succeeds and leaves an emotion behind; the second declares 6 and must fail, clearing that older
// emotion as well as the tamer from the new file.
TEST_F(TamerTest, ACommandCountAboveFiveFailsTheFile)
{
    EXPECT_TRUE(LoadLoose(TamerFile({}, { Emotion(1, { L"/a", L"/b", L"/c", L"/d", L"/e" }) })));
    EXPECT_FALSE(LoadLoose(TamerFile({ Tamer(1, L"t") }, { Emotion(1, { L"/a" }, 6) })));
    EXPECT_TRUE(m_kTable.GetTamerMap().empty());
    EXPECT_TRUE(m_kTable.GetEmotionMap().empty());
}

TEST_F(TamerTest, AShortFileFailsAndAMissingOneShowsItsPath)
{
    std::string kShort = TamerFile({ Tamer(1, L"t") }, { Emotion(2, { L"/a" }) });
    kShort.resize(kShort.size() - 1);
    EXPECT_FALSE(LoadLoose(kShort));
    EXPECT_TRUE(m_kTable.GetTamerMap().empty());

    // Nothing was written to the Taiwan folder. Loading through the manager itself shows one box,
    // without the extra notice that table start-up adds in loose mode.
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Taiwan", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Taiwan\\TamerList.bin 파일이 존재 하지 않습니다.");
}

TEST_F(TamerTest, ThePackModeReadsTheSameFileOutOfArchiveOne)
{
    // The file goes into the second set, which becomes archive 1; the first archive stays empty,
    // so a read from the wrong one would fail.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English\\TamerList.bin",
                                                                TamerFile({ Tamer(7, L"pack") }, { Emotion(1, { L"/a" }) })));
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    EXPECT_NE(FindRecord(m_kTable.GetTamerMap(), 7), nullptr);
    int32_t nIndex = -1;
    EXPECT_NE(m_kTable.FindEmotionByCommand(L"/a", nIndex), nullptr);
}

// Runs the comparison for both column layouts: country 100 has a separate name column, and country
// 105 takes the name and the narrow text from the same one.
TEST_F(TamerTest, TheWorkbookLoadsTheSameTamersAndEmotionsAsTheFile)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        // Outside 100 and 101 column 4 is the name as well as the narrow text: an ASCII name keeps both.
        std::vector<sTAMER> vecTamers = { FullTamer(1, nCountry == 100 ? L"마사루" : L"Daimon",
                                                    nCountry == 100 ? L"마사루 설명" : L"我们的龙"),
                                          FullTamer(2, L"b") };
        // Makes the expected narrow text equal to the name, unit by unit, as the shared column
        // will yield it. The whole array is copied, including the zeros after the name, since
        // complete records are compared.
        if (nCountry != 100)
            for (sTAMER& t : vecTamers)
                for (size_t i = 0; i < std::size(t.szNarrow); ++i)
                    t.szNarrow[i] = static_cast<char>(t.szName[i]);
        // Of these three commands two begin with a slash, so the workbook loader has to arrive at
        // a count of 2 by itself, as the check near the end of the loop confirms.
        sEMOTION kEmotion = Emotion(4, { L"/hi", L"hello", L"/wave" });
        kEmotion.nCol7 = 77;
        const std::vector<sEMOTION> vecEmotions = { kEmotion, Emotion(5, { L"/bye" }) };
        WriteLoose(test::TableFileSet().Add(std::string(szBin) + "\\TamerList.bin", TamerFile(vecTamers, vecEmotions)));
        WriteTamerWorkbook(vecTamers, vecEmotions, nCountry == 100);

        CsTamerMng kFile, kBook;
        ASSERT_TRUE(kFile.Load(szBin, FT_FILE));
        // Recording starts before the workbook load, so a refused text or a sheet that does not
        // open would be noticed.
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kBook.Load(szBin, FT_EXCEL));
        EXPECT_EQ(kBoxes.Count(), 0u);
        table_test::ExpectSameRecords(kFile.GetTamerMap(), kBook.GetTamerMap());
        table_test::ExpectSameRecords(kFile.GetEmotionMap(), kBook.GetEmotionMap());
        EXPECT_EQ(FindRecord(kBook.GetEmotionMap(), 4)->nCommandCount, 2) << "the commands that begin with /";
        kFile.Delete();
        kBook.Delete();
    }
}

TEST_F(TamerTest, AnOverLongDescriptionFor102ShowsItsBoxAndTheTamerIsStoredWithoutIt)
{
    g_nCountryCode = 102;
    sTAMER kLong = FullTamer(7, L"long");
    sTAMER kFits = FullTamer(8, L"fits");
    WriteTamerWorkbook({ kLong, kFits }, {}, false);
    test::WorkbookWriter kBook;
    std::vector<test::Cell> vecLong = TamerRow(kLong, false), vecFits = TamerRow(kFits, false);
    // Cell 27 holds the description. The two lengths sit on either side of the limit for country
    // 102: 511 is refused and 510 is kept whole.
    vecLong[27] = std::wstring(511, L'a');
    vecFits[27] = std::wstring(510, L'b');
    kBook.Sheet(L"QV_Tamer_List").Row(2, vecLong).Row(3, vecFits).Row(4, { test::Cell(), 0, L"skipped" });
    // The emotion sheet is present but empty. The single box expected below belongs to the long
    // description, so this sheet must open without a complaint.
    kBook.Sheet(L"Tamer_Emotion");
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Tamer_List")));

    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_EXCEL));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Tamer : 7, 의 Message 테이머설명이 너무 깁니다. \n현재길이 : 511 / 제한길이 : 512");
    const sTAMER* pLong = FindRecord(m_kTable.GetTamerMap(), 7);
    ASSERT_NE(pLong, nullptr) << "the tamer is stored";
    EXPECT_STREQ(pLong->szDesc, L"");
    EXPECT_EQ(std::wcslen(FindRecord(m_kTable.GetTamerMap(), 8)->szDesc), 510u);
    EXPECT_EQ(m_kTable.GetTamerMap().size(), 2u) << "a row of id 0 is skipped";
}

// The loader opens the two sheets separately and reports each failure, which gives two boxes for
// one absent workbook. The load still counts as successful and leaves the tables empty. Country
// code 100 leads to the Korea folder under GameData, although the binary folder is Korea_Tr.
TEST_F(TamerTest, AMissingWorkbookShowsItsBoxForEachSheet)
{
    g_nCountryCode = 100;
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"GameData\\Korea\\QV_Tamer_List.xls 이 존재 하지 않습니다.");
    EXPECT_TRUE(m_kTable.GetTamerMap().empty());
}
