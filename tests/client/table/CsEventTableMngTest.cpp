#include "client/table/CsEventTableMng.h"

#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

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
