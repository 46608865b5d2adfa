#include "client/table/CsEventTableMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

using table_test::SetText;

namespace {

using sEVENT = CsEventTableMng::sEVENT;
using sFRIENDLY = CsEventTableMng::sFRIENDLY;
using sMONTHLY = CsEventTableMng::sMONTHLY;
using sEXAM_TIME = CsEventTableMng::sEXAM_TIME;
using sDATE_TIME = CsEventTableMng::sDATE_TIME;

sEVENT Event(int32_t nKey, const wchar_t* szMessage)
{
    sEVENT kEvent{};
    kEvent.nKey = nKey;
    kEvent.aItemID[5] = 9001;
    kEvent.aItemCount[5] = 3;
    SetText(kEvent.szMessage, szMessage);
    return kEvent;
}

sFRIENDLY Friendly(int32_t nEventID, const wchar_t* szText)
{
    sFRIENDLY kFriendly{};
    kFriendly.nEventID = nEventID;
    SetText(kFriendly.szText13, szText);
    return kFriendly;
}

struct Exam {
    int16_t nID;
    std::wstring kText;
    std::vector<std::wstring> vecAnswer;
};

// The sections of Event.bin; the friendship section is written only when bFriendly is set.
struct EventFile {
    sDATE_TIME kStart{ 0, 0, 0, 1, 6, 110, 4, 181, 0 };
    sDATE_TIME kEnd{ 59, 59, 23, 31, 6, 110, 6, 211, 0 };
    std::vector<sEVENT> vecEvent;
    std::vector<sFRIENDLY> vecFriendly;
    std::vector<Exam> vecExam;
    std::vector<sEXAM_TIME> vecExamTime;
    std::vector<sMONTHLY> vecMonthly;

    std::string Str(bool bFriendly) const
    {
        test::TableFileWriter kFile;
        kFile.Record(kStart).Record(kEnd).PlainSection(vecEvent);
        if (bFriendly)
            kFile.PlainSection(vecFriendly);
        kFile.Count(static_cast<int32_t>(vecExam.size()));
        for (const Exam& kExam : vecExam) {
            kFile.Bytes().I16(kExam.nID).I16(1).I16(2);
            kFile.WideText(kExam.kText).Count(static_cast<int32_t>(kExam.vecAnswer.size()));
            for (const std::wstring& kAnswer : kExam.vecAnswer)
                kFile.WideText(kAnswer);
        }
        kFile.PlainSection(vecExamTime).PlainSection(vecMonthly);
        return kFile.Str();
    }
};

EventFile SampleFile()
{
    EventFile kFile;
    kFile.vecEvent = { Event(10005, L"일일"), Event(20005, L"출석"), Event(10005, L"일일 둘째") };
    kFile.vecFriendly = { Friendly(71, L"a"), Friendly(12, L"b"), Friendly(71, L"c") };
    kFile.vecExam = { { 3, L"질문?", { L"가", L"나", L"" } }, { -2, L"second", {} } };
    sEXAM_TIME kTime{};
    kTime.nQuizID = 4;
    kTime.nCol3 = 10;
    kTime.nCol4 = 5;
    kTime.nQuestionCount = 15;
    SetText(kTime.szStart, L"2010-07-01 20:00:00");
    kFile.vecExamTime = { kTime };
    sMONTHLY kMonthly{};
    kMonthly.nKey = 60003;
    kMonthly.aItemID[27] = 28;
    kMonthly.aItemCount[27] = 2;
    SetText(kMonthly.szText, L"월간");
    kFile.vecMonthly = { kMonthly };
    return kFile;
}

class EventTest : public table_test::ManagerTest<CsEventTableMng> {
protected:
    EventTest() : ManagerTest("Data\\Bin\\Case", "Event.bin") {}

    bool LoadLoose(const std::string& kBytes, int nCountryCode = 100)
    {
        g_nCountryCode = nCountryCode;
        return ManagerTest::LoadLoose(kBytes);
    }
};

} // namespace

TEST_F(EventTest, EventsAreKeyedByKindBaseAndNumber)
{
    ASSERT_TRUE(LoadLoose(SampleFile().Str(true)));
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

    EXPECT_EQ(m_kTable.GetAttendanceStart().nYear, 110);
    EXPECT_EQ(m_kTable.GetAttendanceStart().nYearDay, 181);
    EXPECT_EQ(m_kTable.GetAttendanceEnd().nDay, 31);
    EXPECT_EQ(m_kTable.GetAttendanceEnd().nSecond, 59);
}

TEST_F(EventTest, FriendshipEventsAreKeyedByTheirPositionInTheFile)
{
    ASSERT_TRUE(LoadLoose(SampleFile().Str(true), 104));
    ASSERT_EQ(m_kTable.GetFriendlyCount(), 3u);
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
        const bool bFriendly = nCountry <= 104;
        EXPECT_TRUE(LoadLoose(kFile.Str(bFriendly), nCountry)) << nCountry;
        EXPECT_EQ(m_kTable.GetFriendlyCount(), bFriendly ? 3u : 0u) << nCountry;
        EXPECT_EQ(m_kTable.GetExamCount(), 2u) << "the quiz follows in step for " << nCountry;
        ASSERT_NE(m_kTable.GetMonthly(CsEventTableMng::BASE_MONTHLY, 3), nullptr) << nCountry;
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
    EXPECT_EQ(pExam->vecAnswer, (std::vector<std::wstring>{ L"가", L"나", L"" }));
    EXPECT_EQ(m_kTable.GetExam(0x70003), pExam) << "the id is cut to 16 bits";

    const CsEventTableMng::sEXAM* pSecond = m_kTable.GetExam(0xFFFE);
    ASSERT_NE(pSecond, nullptr) << "id -2 is 0xFFFE";
    EXPECT_TRUE(pSecond->vecAnswer.empty());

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
    EXPECT_EQ(m_kTable.GetMonthly(CsEventTableMng::BASE_MONTHLY, 4), nullptr) << "and again";
    EXPECT_EQ(m_kTable.GetMonthly(CsEventTableMng::BASE_MONTHLY, 3), pMonthly);
}

TEST(CsEventTableMng, ParseAttendanceDateFillsTheSixFieldsOnly)
{
    struct Case {
        const char* szText;
        int32_t nYear, nMonth, nDay, nHour, nMinute, nSecond;
    };
    const Case kCases[] = {
        { "2010-07-01 00:00:00", 110, 6, 1, 0, 0, 0 },
        { "2024-03-05 17:08:09", 124, 2, 5, 17, 8, 9 },
        { "2010-07-01 -3:4:-5", 110, 6, 1, 3, 4, 5 },  // absolute values
    };
    for (const Case& c : kCases) {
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
    CsEventTableMng::ParseAttendanceDate(nullptr, kUntouched);
    EXPECT_EQ(kUntouched.nYear, 6);
    EXPECT_EQ(kUntouched.nSecond, 1);
}

TEST_F(EventTest, MalformedQuizSectionsFailAndLeaveTheTableEmpty)
{
    EventFile kLongText = SampleFile();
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
    const size_t nAnswerCount = kCut.find(std::string("q\0", 2)) + 2;
    kCut = kCut.substr(0, nAnswerCount) + std::string("\xE8\x03\0\0", 4) + kCut.substr(nAnswerCount + 4);

    const std::pair<const char*, std::string> kCases[] = {
        { "a 2048-unit question", kLongText.Str(true) },
        { "a 2048-unit answer", kLongAnswer.Str(true) },
        { "an answer count beyond the file", kCut },
        { "a cut attendance period", std::string(40, '\0') },
    };
    for (const auto& [szWhat, kBytes] : kCases) {
        EXPECT_FALSE(LoadLoose(kBytes)) << szWhat;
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
    OpenArchives(test::TableFileSet(),
                 test::TableFileSet().Add("Data\\Bin\\HongKong\\Event.bin", SampleFile().Str(false)));
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\HongKong", FT_FILEPACK));
    EXPECT_NE(m_kTable.GetEvent(CsEventTableMng::BASE_DAILY, 5), nullptr);
    EXPECT_EQ(m_kTable.GetExamCount(), 2u);
}

namespace {

using test::Cell;

sEVENT FullEvent(int32_t nKey, int nGroups, const wchar_t* szMessage)
{
    sEVENT kEvent{};
    kEvent.nKey = nKey;
    for (int i = 0; i < nGroups; ++i) {
        kEvent.aItemID[i] = nKey * 10 + i;
        kEvent.aItemCount[i] = static_cast<int16_t>(i + 1);
    }
    SetText(kEvent.szMessage, szMessage);
    return kEvent;
}

// Writes the record's item groups from a column, three columns apart (id, then count two columns on).
template <size_t N>
void PutGroups(test::WorkbookWriter& kBook, int nRow, int nColumn, int nGroups, const int32_t (&aID)[N],
               const int16_t (&aCount)[N])
{
    for (int i = 0; i < nGroups; ++i) {
        kBook.Set(nRow, nColumn + 3 * i, aID[i]);
        kBook.Set(nRow, nColumn + 3 * i + 2, aCount[i]);
    }
}

// The file's records and the workbook holding the same, for a country of the Korean columns (100)
// or of the UTF-16 cells (105).
struct EventBook {
    EventFile kFile;
    sEVENT kDaily, kAttendance, kLogin, kPcRoom, kItemGive, kParcel;
};

EventBook MakeEventBook(bool bKorean)
{
    EventBook b;
    const wchar_t* szText = bKorean ? L"일일 보상" : L"我们的奖励";
    b.kDaily = FullEvent(10005, 6, szText);
    b.kDaily.nValue = 7;
    b.kAttendance = FullEvent(20005, 3, szText);
    b.kLogin = FullEvent(30001, 3, L"login");
    b.kPcRoom = FullEvent(40002, 3, L"pc");
    b.kItemGive = FullEvent(50003, 2, szText);
    b.kParcel = FullEvent(70004, 6, L"我们的包裹");
    b.kFile.kStart = { 0, 0, 0, 1, 6, 110, 0, 0, 0 };
    b.kFile.kEnd = { 59, 58, 23, 31, 6, 110, 0, 0, 0 };
    b.kFile.vecEvent = { b.kDaily, b.kAttendance, b.kLogin, b.kPcRoom, b.kItemGive, b.kParcel };
    b.kFile.vecFriendly = { Friendly(0, L"a"), Friendly(1, L"둘째") };
    b.kFile.vecFriendly[1].nCol2 = 2;
    b.kFile.vecFriendly[1].nCol1 = 1;
    b.kFile.vecFriendly[1].nCol15 = 15;
    b.kFile.vecFriendly[1].aItemID[2] = 22;
    b.kFile.vecFriendly[1].aItemCount[2] = 24;
    b.kFile.vecFriendly[0].nCol1 = 1;
    b.kFile.vecExam = { { 3, szText, { L"가", szText } } };
    sEXAM_TIME kTime{};
    kTime.nQuizID = 4;
    kTime.nCol3 = 10;
    kTime.nCol4 = 5;
    kTime.nQuestionCount = 15;
    SetText(kTime.szText1, szText);
    SetText(kTime.szStart, L"2010-07-01 20:00:00");
    b.kFile.vecExamTime = { kTime };
    sMONTHLY kMonthly{};
    kMonthly.nKey = 60003;
    for (int i = 0; i < 28; ++i) {
        kMonthly.aItemID[i] = 100 + i;
        kMonthly.aItemCount[i] = static_cast<int16_t>(i);
    }
    SetText(kMonthly.szText, bKorean ? L"월간" : L"monthly");
    b.kFile.vecMonthly = { kMonthly };
    return b;
}

void WriteEventWorkbook(const EventBook& b, bool bKorean, bool bFriendly)
{
    test::WorkbookWriter kBook;
    kBook.Sheet(L"Event_Daily").Row(0, { L"heading" });
    const int nDailyGroup = bKorean ? 16 : 9;
    kBook.Set(2, 0, 5).Set(2, 1, 1).Set(2, bKorean ? 13 : 6, b.kDaily.nValue);
    PutGroups(kBook, 2, nDailyGroup, 6, b.kDaily.aItemID, b.kDaily.aItemCount);
    kBook.Set(2, nDailyGroup + 18, std::wstring(b.kDaily.szMessage));
    kBook.Set(3, 0, 6);  // column 1 empty: skipped

    kBook.Sheet(L"Event_Attendance").Row(0, { L"heading" });
    kBook.Set(2, 3, 5).Set(2, 4, 1);
    PutGroups(kBook, 2, 6, 3, b.kAttendance.aItemID, b.kAttendance.aItemCount);
    kBook.Set(2, 15, std::wstring(b.kAttendance.szMessage));
    kBook.Set(3, 1, L"2010-07-01 00:00:00").Set(4, 1, L"2010-07-31 23:58:59");

    kBook.Sheet(L"Event_Login_Setting").Row(2, { 1, 1 });
    PutGroups(kBook, 2, 5, 3, b.kLogin.aItemID, b.kLogin.aItemCount);
    kBook.Set(2, 14, std::wstring(b.kLogin.szMessage));
    kBook.Sheet(L"Event_PCroom_Payment").Row(2, { 2, 1 });
    PutGroups(kBook, 2, 3, 3, b.kPcRoom.aItemID, b.kPcRoom.aItemCount);
    kBook.Set(2, 12, std::wstring(b.kPcRoom.szMessage));

    const int nGiveCount = bKorean ? 16 : 12;
    kBook.Sheet(L"Event_Item_Give").Row(2, { 3, 1 }).Set(2, nGiveCount, 2);
    PutGroups(kBook, 2, nGiveCount + 1, 2, b.kItemGive.aItemID, b.kItemGive.aItemCount);
    kBook.Set(2, bKorean ? 34 : 31, std::wstring(b.kItemGive.szMessage));

    const sMONTHLY& m = b.kFile.vecMonthly[0];
    kBook.Sheet(L"Event_Monthly").Row(2, { 3, 1, Cell(), Cell(), std::wstring(m.szText) });
    PutGroups(kBook, 2, 6, 28, m.aItemID, m.aItemCount);

    kBook.Sheet(L"Parcel_Item_Out").Row(2, { 4, 1 });
    PutGroups(kBook, 2, 13, 6, b.kParcel.aItemID, b.kParcel.aItemCount);
    kBook.Set(2, 31, std::wstring(b.kParcel.szMessage));
    kBook.Row(3, { 4, 1, Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), 999 });

    if (bFriendly) {
        kBook.Sheet(L"FriendlyEvent");
        int nRow = 2;
        for (const sFRIENDLY& f : b.kFile.vecFriendly) {
            kBook.Row(nRow, { f.nEventID, f.nCol1, f.nCol2 }).Set(nRow, 7, f.nCol7).Set(nRow, 9, f.nCol9);
            kBook.Set(nRow, 10, f.nCol10).Set(nRow, 13, std::wstring(f.szText13)).Set(nRow, 14, std::wstring(f.szText14));
            kBook.Set(nRow, 15, f.nCol15);
            PutGroups(kBook, nRow, 16, 3, f.aItemID, f.aItemCount);
            ++nRow;
        }
    }
    kBook.Sheet(L"Exam_Event");
    int nRow = 2;
    for (const Exam& e : b.kFile.vecExam) {
        std::vector<Cell> vecRow = { e.nID, 1, 2, e.kText, static_cast<int>(e.vecAnswer.size()) };
        for (const std::wstring& kAnswer : e.vecAnswer)
            vecRow.emplace_back(kAnswer);
        kBook.Row(nRow++, vecRow);
    }
    const sEXAM_TIME& t = b.kFile.vecExamTime[0];
    kBook.Sheet(L"Exam_TimeSet").Row(1, { t.nQuizID, std::wstring(t.szText1), std::wstring(t.szText2), t.nCol3,
                                          t.nCol4, std::wstring(t.szStart) });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Event")));
}

void ExpectSameEvent(const CsEventTableMng& kFile, const CsEventTableMng& kBook, int32_t nKey)
{
    const sEVENT* pFile = kFile.GetEvent(0, nKey);
    const sEVENT* pBook = kBook.GetEvent(0, nKey);
    ASSERT_NE(pFile, nullptr);
    ASSERT_NE(pBook, nullptr) << nKey;
    EXPECT_EQ(std::memcmp(pFile, pBook, sizeof(sEVENT)), 0) << nKey;
}

} // namespace

TEST_F(EventTest, TheWorkbookLoadsTheSameEventsAsTheFile)
{
    for (const int nCountry : { 100, 105 }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        const bool bKorean = nCountry == 100;
        const EventBook b = MakeEventBook(bKorean);
        WriteTableFile("Data\\Bin\\Case", b.kFile.Str(bKorean));
        WriteEventWorkbook(b, bKorean, true);  // 105 does not read the friendship sheet

        CsEventTableMng kFile, kBook;
        ASSERT_TRUE(kFile.Load("Data\\Bin\\Case", FT_FILE));
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kBook.Load("Data\\Bin\\Case", FT_EXCEL));
        EXPECT_EQ(kBoxes.Count(), 0u);
        EXPECT_EQ(std::memcmp(&kFile.GetAttendanceStart(), &kBook.GetAttendanceStart(), sizeof(sDATE_TIME)), 0);
        EXPECT_EQ(std::memcmp(&kFile.GetAttendanceEnd(), &kBook.GetAttendanceEnd(), sizeof(sDATE_TIME)), 0);
        EXPECT_EQ(kBook.GetAttendanceStart().nYear, 110);
        EXPECT_EQ(kBook.GetAttendanceStart().nMonth, 6);
        EXPECT_EQ(kBook.GetEventCount(), kFile.GetEventCount());
        for (const sEVENT& e : b.kFile.vecEvent)
            ExpectSameEvent(kFile, kBook, e.nKey);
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
    kBook.Sheet(L"Event_Daily").Row(2, { 1, 1 }).Set(2, 27, std::wstring(511, L'a'));
    kBook.Row(3, { 2, 1 }).Set(3, 27, std::wstring(510, L'b'));
    // An item count of 40 on a sheet whose rows end two groups after the count column.
    kBook.Sheet(L"Event_Item_Give").Row(2, { 1, 1 }).Set(2, 10, 40).Set(2, 11, 501).Set(2, 13, 2).Set(2, 14, 502);
    kBook.Sheet(L"Exam_Event").Row(2, { 9, 0, 0, L"question", 1000, L"only answer" });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Event")));

    test::MessageBoxRecorder kBoxes;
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
