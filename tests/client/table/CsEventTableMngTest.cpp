/*
 * Loads event tables from loose files, an archive and a workbook, and checks the lookups for
 * events, friendship events, quiz questions, quiz times and monthly entries. The binary sections
 * follow one another, and the country code decides whether the friendship section is among them,
 * so bytes and country must agree or later sections are read out of step. The sample data and
 * fixture are shared helpers from event_data. For the workbook, the same events are loaded from a
 * file and both tables are compared by key.
 */
#include "client/table/CsEventTableMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"
#include "EventTableData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

using namespace event_data;

TEST_F(EventTest, EventsAreKeyedByKindBaseAndNumber)
{
    // The argument of Str says whether the friendship section is written; it has to suit the
    // country the load runs under.
    ASSERT_TRUE(LoadLoose(SampleFile().Str(true)));
    // Number 5 exists under two bases and gives two separate events, while the login base has
    // none. The count of 2 afterwards shows that the repeated daily key replaced its record and
    // that the failed lookup added nothing.
    const sEVENT* pDaily = m_kTable.GetEvent(CsEventTableMng::BASE_DAILY, 5);
    const sEVENT* pAttendance = m_kTable.GetEvent(CsEventTableMng::BASE_ATTENDANCE, 5);
    ASSERT_NE(pDaily, nullptr);
    ASSERT_NE(pAttendance, nullptr);
    EXPECT_STREQ(pDaily->szMessage, L"일일 둘째") << "the later record of a key wins";
    EXPECT_STREQ(pAttendance->szMessage, L"출석");
    EXPECT_EQ(pAttendance->aItemID[5], 9001);
    EXPECT_EQ(pAttendance->aItemCount[5], 3);
    EXPECT_EQ(m_kTable.GetEvent(CsEventTableMng::BASE_LOGIN, 5), nullptr);
    EXPECT_EQ(m_kTable.GetEventCount(), 2u);

    // Dates follow the conventions of struct tm: years count from 1900, so 110 is 2010, and days
    // of the year count from 0. Day 181 of 2010 is 1 July, as 31 + 28 + 31 + 30 + 31 + 30 = 181.
    EXPECT_EQ(m_kTable.GetAttendanceStart().nYear, 110);
    EXPECT_EQ(m_kTable.GetAttendanceStart().nYearDay, 181);
    EXPECT_EQ(m_kTable.GetAttendanceEnd().nDay, 31);
    EXPECT_EQ(m_kTable.GetAttendanceEnd().nSecond, 59);
}

TEST_F(EventTest, FriendshipEventsAreKeyedByTheirPositionInTheFile)
{
    ASSERT_TRUE(LoadLoose(SampleFile().Str(true), 104));
    ASSERT_EQ(m_kTable.GetFriendlyCount(), 3u);
    // Keys run from 0 without gaps, so a caller can step upwards until the first null. The event
    // id inside the record, such as 71, is not a key.
    for (int32_t nKey = 0; nKey < 3; ++nKey)
        ASSERT_NE(m_kTable.GetFriendly(nKey), nullptr) << nKey;
    EXPECT_EQ(m_kTable.GetFriendly(0)->nEventID, 71);
    EXPECT_STREQ(m_kTable.GetFriendly(2)->szText13, L"c") << "the same event id twice stays twice";
    EXPECT_EQ(m_kTable.GetFriendly(3), nullptr) << "where the window stops";
    EXPECT_EQ(m_kTable.GetFriendly(71), nullptr);
}

TEST_F(EventTest, OnlyCountries100To104HaveTheFriendshipSection)
{
    const EventFile kFile = SampleFile();
    for (int nCountry = 100; nCountry <= 106; ++nCountry) {
        // The boundary lies between 104 and 105. The quiz and monthly checks below matter because
        // those sections would be misread if the friendship section were skipped or expected
        // wrongly.
        const bool bFriendly = nCountry <= 104;
        EXPECT_TRUE(LoadLoose(kFile.Str(bFriendly), nCountry)) << nCountry;
        EXPECT_EQ(m_kTable.GetFriendlyCount(), bFriendly ? 3u : 0u) << nCountry;
        EXPECT_EQ(m_kTable.GetExamCount(), 2u) << "the quiz follows in step for " << nCountry;
        ASSERT_NE(m_kTable.GetMonthly(CsEventTableMng::BASE_MONTHLY, 3), nullptr) << nCountry;
        // Clears the good load, so the zero count after the failing one cannot be blamed on
        // leftovers.
        m_kTable.Delete();

        // The other country's layout is a malformed file.
        EXPECT_FALSE(LoadLoose(kFile.Str(!bFriendly), nCountry)) << nCountry;
        EXPECT_EQ(m_kTable.GetEventCount(), 0u) << nCountry;
    }
}

TEST_F(EventTest, QuizQuestionsKeepTheirTextsAndAnswers)
{
    ASSERT_TRUE(LoadLoose(SampleFile().Str(false), 105));
    const CsEventTableMng::sEXAM* pExam = m_kTable.GetExam(3);
    ASSERT_NE(pExam, nullptr);
    EXPECT_EQ(pExam->nValue1, 1);
    EXPECT_EQ(pExam->nValue2, 2);
    EXPECT_EQ(pExam->kText, L"질문?");
    // The empty third answer is kept, so the number of answers stays as the file gives it.
    EXPECT_EQ(pExam->vecAnswer, (std::vector<std::wstring>{ L"가", L"나", L"" }));
    // 0x70003 loses its upper half and becomes 3, so the lookup returns the very same object. The
    // stored id -2 is cut in the same way to 0xFFFE.
    EXPECT_EQ(m_kTable.GetExam(0x70003), pExam) << "the id is cut to 16 bits";

    const CsEventTableMng::sEXAM* pSecond = m_kTable.GetExam(0xFFFE);
    ASSERT_NE(pSecond, nullptr) << "id -2 is 0xFFFE";
    EXPECT_TRUE(pSecond->vecAnswer.empty());

    // Quiz times use the same cut: 0x10004 finds the entry numbered 4.
    const sEXAM_TIME* pTime = m_kTable.GetExamTime(0x10004);
    ASSERT_NE(pTime, nullptr);
    EXPECT_EQ(pTime->nQuestionCount, 15);
    EXPECT_STREQ(pTime->szStart, L"2010-07-01 20:00:00");
    EXPECT_EQ(m_kTable.GetExamTime(5), nullptr);
}

TEST_F(EventTest, AnAbsentMonthlyKeyIsLeftAsAnEmptyEntry)
{
    ASSERT_TRUE(LoadLoose(SampleFile().Str(true)));
    const sMONTHLY* pMonthly = m_kTable.GetMonthly(CsEventTableMng::BASE_MONTHLY, 3);
    ASSERT_NE(pMonthly, nullptr);
    EXPECT_STREQ(pMonthly->szText, L"월간");
    EXPECT_EQ(pMonthly->aItemID[27], 28);
    EXPECT_EQ(pMonthly->aItemCount[27], 2);
    EXPECT_EQ(m_kTable.GetMonthly(CsEventTableMng::BASE_MONTHLY, 4), nullptr);
    // The first miss may leave an entry behind, so the repeated call checks that such an entry is
    // still reported as null and not handed out as a record.
    EXPECT_EQ(m_kTable.GetMonthly(CsEventTableMng::BASE_MONTHLY, 4), nullptr) << "and again";
    // The pointer obtained before the misses must still be the one returned, so failed lookups do
    // not move existing records.
    EXPECT_EQ(m_kTable.GetMonthly(CsEventTableMng::BASE_MONTHLY, 3), pMonthly);
}

TEST(CsEventTableMng, ParseAttendanceDateFillsTheSixFieldsOnly)
{
    struct Case {
        const char* szText;
        int32_t nYear, nMonth, nDay, nHour, nMinute, nSecond;
    };
    // The year has 1900 subtracted and the month counts from 0, so "2010-07" gives 110 and 6. A
    // minus sign in the time is dropped: "-3:4:-5" gives 3, 4 and 5.
    const Case kCases[] = {
        { "2010-07-01 00:00:00", 110, 6, 1, 0, 0, 0 },
        { "2024-03-05 17:08:09", 124, 2, 5, 17, 8, 9 },
        { "2010-07-01 -3:4:-5", 110, 6, 1, 3, 4, 5 },  // absolute values
    };
    for (const Case& c : kCases) {
        // The fields run from second up to year, then weekday, day of year and daylight. The six
        // date and time fields start at -1 to show that they are written; 7, 8 and 9 must survive,
        // so a caller has to fill those three itself.
        sDATE_TIME kDate{ -1, -1, -1, -1, -1, -1, 7, 8, 9 };
        CsEventTableMng::ParseAttendanceDate(c.szText, kDate);
        EXPECT_EQ(kDate.nYear, c.nYear) << c.szText;
        EXPECT_EQ(kDate.nMonth, c.nMonth) << c.szText;
        EXPECT_EQ(kDate.nDay, c.nDay) << c.szText;
        EXPECT_EQ(kDate.nHour, c.nHour) << c.szText;
        EXPECT_EQ(kDate.nMinute, c.nMinute) << c.szText;
        EXPECT_EQ(kDate.nSecond, c.nSecond) << c.szText;
        EXPECT_EQ(kDate.nWeekday, 7) << "not written";
        EXPECT_EQ(kDate.nYearDay, 8) << "not written";
        EXPECT_EQ(kDate.nDaylight, 9) << "not written";
    }
    sDATE_TIME kUntouched{ 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // A null text returns without touching the target: the year, sixth in the initializer, stays 6
    // and the second, first in it, stays 1.
    CsEventTableMng::ParseAttendanceDate(nullptr, kUntouched);
    EXPECT_EQ(kUntouched.nYear, 6);
    EXPECT_EQ(kUntouched.nSecond, 1);
}

TEST_F(EventTest, MalformedQuizSectionsFailAndLeaveTheTableEmpty)
{
    EventFile kLongText = SampleFile();
    // One unit over the limit; the 2047-unit text further down is the longest that loads.
    kLongText.vecExam = { { 1, std::wstring(2048, L'q'), {} } };
    EventFile kLongAnswer = SampleFile();
    kLongAnswer.vecExam = { { 1, L"q", { std::wstring(2048, L'a') } } };
    EventFile kLongestText = SampleFile();
    kLongestText.vecExam = { { 1, std::wstring(2047, L'q'), {} } };
    ASSERT_TRUE(LoadLoose(kLongestText.Str(true))) << "2047 units is the most a text holds";
    EXPECT_EQ(m_kTable.GetExam(1)->kText.size(), 2047u);

    // An answer count beyond the file: cut the file right after the first question's count.
    EventFile kOneExam = SampleFile();
    kOneExam.vecExam = { { 1, L"q", { L"a" } } };
    std::string kCut = kOneExam.Str(true);
    // Finds the question text "q" as a 16-bit unit, low byte first, and steps over its two bytes
    // to the answer count. This relies on the first such byte pair in the file being that
    // question.
    const size_t nAnswerCount = kCut.find(std::string("q\0", 2)) + 2;
    // Overwrites the four bytes of the count and keeps the rest of the file. E8 03 00 00, low byte
    // first, is 1000, while a single answer follows.
    kCut = kCut.substr(0, nAnswerCount) + std::string("\xE8\x03\0\0", 4) + kCut.substr(nAnswerCount + 4);

    const std::pair<const char*, std::string> kCases[] = {
        { "a 2048-unit question", kLongText.Str(true) },
        { "a 2048-unit answer", kLongAnswer.Str(true) },
        { "an answer count beyond the file", kCut },
        { "a cut attendance period", std::string(40, '\0') },
    };
    for (const auto& [szWhat, kBytes] : kCases) {
        EXPECT_FALSE(LoadLoose(kBytes)) << szWhat;
        // A load succeeded earlier in this test, so the zero counts also show that nothing of it
        // is left after a failure.
        EXPECT_EQ(m_kTable.GetEventCount(), 0u) << szWhat;
        EXPECT_EQ(m_kTable.GetExamCount(), 0u) << szWhat;
    }
}

TEST_F(EventTest, AMissingFileShowsItsPathAndFails)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Thailand", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Thailand\\Event.bin 파일이 존재 하지 않습니다.");
}

TEST_F(EventTest, ThePackModeReadsTheSameFileOutOfArchiveOne)
{
    g_nCountryCode = 106;
    // The table goes into the second set, while the first stays empty. Country 106 has no
    // friendship section, hence Str(false).
    OpenArchives(test::TableFileSet(),
                 test::TableFileSet().Add("Data\\Bin\\HongKong\\Event.bin", SampleFile().Str(false)));
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\HongKong", FT_FILEPACK));
    EXPECT_NE(m_kTable.GetEvent(CsEventTableMng::BASE_DAILY, 5), nullptr);
    EXPECT_EQ(m_kTable.GetExamCount(), 2u);
}

TEST_F(EventTest, TheWorkbookLoadsTheSameEventsAsTheFile)
{
    // One country with the friendship section and one without it, so both layouts are compared.
    for (const int nCountry : { 100, 105 }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        const bool bKorean = nCountry == 100;
        const EventBook b = MakeEventBook(bKorean);
        WriteTableFile("Data\\Bin\\Case", b.kFile.Str(bKorean));
        // The friendship sheet is written for 105 as well. Its count must still be 0 there, which
        // shows that the country decides, not the presence of the sheet.
        WriteEventWorkbook(b, bKorean, true);  // 105 does not read the friendship sheet

        CsEventTableMng kFile, kBook;
        ASSERT_TRUE(kFile.Load("Data\\Bin\\Case", FT_FILE));
        // Created after the file load, so the count of 0 speaks for the workbook load alone.
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kBook.Load("Data\\Bin\\Case", FT_EXCEL));
        EXPECT_EQ(kBoxes.Count(), 0u);
        // Compares the whole struct, including the weekday and day of year that
        // ParseAttendanceDate leaves alone, so the workbook load must supply those too.
        EXPECT_EQ(std::memcmp(&kFile.GetAttendanceStart(), &kBook.GetAttendanceStart(), sizeof(sDATE_TIME)), 0);
        EXPECT_EQ(std::memcmp(&kFile.GetAttendanceEnd(), &kBook.GetAttendanceEnd(), sizeof(sDATE_TIME)), 0);
        EXPECT_EQ(kBook.GetAttendanceStart().nYear, 110);
        EXPECT_EQ(kBook.GetAttendanceStart().nMonth, 6);
        EXPECT_EQ(kBook.GetEventCount(), kFile.GetEventCount());
        for (const sEVENT& e : b.kFile.vecEvent)
            ExpectSameEvent(kFile, kBook, e.nKey);
        // With base 0 the number passed is the whole key. Here the first row of a repeated key
        // wins, whereas in the binary file the later record does.
        EXPECT_EQ(kBook.GetEvent(0, 70004)->aItemID[0], b.kParcel.aItemID[0]) << "the first parcel row of a key stays";
        EXPECT_EQ(kBook.GetEvent(CsEventTableMng::BASE_DAILY, 6), nullptr);
        ASSERT_EQ(kBook.GetFriendlyCount(), bKorean ? 2u : 0u);
        for (uint32_t nKey = 0; nKey < kFile.GetFriendlyCount(); ++nKey)
            EXPECT_EQ(std::memcmp(kFile.GetFriendly(nKey), kBook.GetFriendly(nKey), sizeof(sFRIENDLY)), 0) << nKey;
        const CsEventTableMng::sEXAM* pExam = kBook.GetExam(3);
        ASSERT_NE(pExam, nullptr);
        EXPECT_EQ(pExam->kText, kFile.GetExam(3)->kText);
        EXPECT_EQ(pExam->vecAnswer, kFile.GetExam(3)->vecAnswer);
        EXPECT_EQ(pExam->nValue2, 2);
        ASSERT_NE(kBook.GetExamTime(4), nullptr);
        EXPECT_EQ(std::memcmp(kFile.GetExamTime(4), kBook.GetExamTime(4), sizeof(sEXAM_TIME)), 0);
        EXPECT_EQ(kBook.GetExamTime(4)->nQuestionCount, 15);
        const sMONTHLY* pMonthly = kBook.GetMonthly(CsEventTableMng::BASE_MONTHLY, 3);
        ASSERT_NE(pMonthly, nullptr);
        EXPECT_EQ(std::memcmp(kFile.GetMonthly(CsEventTableMng::BASE_MONTHLY, 3), pMonthly, sizeof(sMONTHLY)), 0);
        kFile.Delete();
        kBook.Delete();
    }
}

TEST_F(EventTest, WorkbookCountsNeverReadPastTheRowAndLongDailyMessagesAreRefusedFor102)
{
    g_nCountryCode = 102;
    test::WorkbookWriter kBook;
    // The box for this row gives 511 as the current length and 512 as the limit, yet the text is
    // refused; 510 units in the next row are accepted. A maintainer changing the comparison must
    // keep that edge.
    kBook.Sheet(L"Event_Daily").Row(2, { 1, 1 }).Set(2, 27, std::wstring(511, L'a'));
    kBook.Row(3, { 2, 1 }).Set(3, 27, std::wstring(510, L'b'));
    // An item count of 40 on a sheet whose rows end two groups after the count column.
    kBook.Sheet(L"Event_Item_Give").Row(2, { 1, 1 }).Set(2, 10, 40).Set(2, 11, 501).Set(2, 13, 2).Set(2, 14, 502);
    // The answer count of 1000 is treated the same way: the row ends after one answer, and one is
    // stored.
    kBook.Sheet(L"Exam_Event").Row(2, { 9, 0, 0, L"question", 1000, L"only answer" });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Event")));

    test::MessageBoxRecorder kBoxes;
    // The refused message does not fail the load; the event stays in the table with an empty
    // message.
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_EXCEL));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text,
              L"Event_Daily Number =10001  Message의 문자열이 너무 깁니다. \n현재길이 : 511 / 제한길이 : 512");
    ASSERT_NE(m_kTable.GetEvent(CsEventTableMng::BASE_DAILY, 1), nullptr) << "the event is stored";
    EXPECT_STREQ(m_kTable.GetEvent(CsEventTableMng::BASE_DAILY, 1)->szMessage, L"");
    EXPECT_EQ(std::wcslen(m_kTable.GetEvent(CsEventTableMng::BASE_DAILY, 2)->szMessage), 510u);
    const sEVENT* pGive = m_kTable.GetEvent(CsEventTableMng::BASE_ITEM_GIVE, 1);
    ASSERT_NE(pGive, nullptr);
    EXPECT_EQ(pGive->aItemID[0], 501);
    EXPECT_EQ(pGive->aItemID[1], 502);
    ASSERT_NE(m_kTable.GetExam(9), nullptr);
    EXPECT_EQ(m_kTable.GetExam(9)->vecAnswer, std::vector<std::wstring>{ L"only answer" });
}
