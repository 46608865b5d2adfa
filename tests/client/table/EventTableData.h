/*
 * Builds event records in memory and writes the same values in two forms, so that a test can load
 * both and compare the results. EventFile::Str lays out the binary sections in a fixed order,
 * while WriteEventWorkbook puts the values into sheet cells whose columns depend on the country.
 * MakeEventBook supplies the records for both, and its bKorean must match the one given to
 * WriteEventWorkbook. ExpectSameEvent then looks a key up in the two loaded tables. SampleFile is
 * a separate set for binary loads, with repeated keys and empty lists.
 */
#pragma once
// Event records written both as "Event.bin" and as the "QV_Event" workbook, for the event table's tests and the
// start-up's.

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

namespace event_data {

using table_test::SetText;

using sEVENT = CsEventTableMng::sEVENT;
using sFRIENDLY = CsEventTableMng::sFRIENDLY;
using sMONTHLY = CsEventTableMng::sMONTHLY;
using sEXAM_TIME = CsEventTableMng::sEXAM_TIME;
using sDATE_TIME = CsEventTableMng::sDATE_TIME;

inline sEVENT Event(int32_t nKey, const wchar_t* szMessage)
{
    sEVENT kEvent{};
    kEvent.nKey = nKey;
    // Only index 5, the sixth group, carries an item, so a reader that cuts the arrays short or
    // shifts them loses it.
    kEvent.aItemID[5] = 9001;
    kEvent.aItemCount[5] = 3;
    SetText(kEvent.szMessage, szMessage);
    return kEvent;
}

inline sFRIENDLY Friendly(int32_t nEventID, const wchar_t* szText)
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
    // Fields run second, minute, hour, day, month from 0, year from 1900, weekday, day of year: 1,
    // 6, 110, 4, 181 is Thursday 1 July 2010.
    sDATE_TIME kStart{ 0, 0, 0, 1, 6, 110, 4, 181, 0 };
    sDATE_TIME kEnd{ 59, 59, 23, 31, 6, 110, 6, 211, 0 };
    std::vector<sEVENT> vecEvent;
    std::vector<sFRIENDLY> vecFriendly;
    std::vector<Exam> vecExam;
    std::vector<sEXAM_TIME> vecExamTime;
    std::vector<sMONTHLY> vecMonthly;

    // The order of the calls is the file layout: start, end, events, friendship, exams, exam
    // times, monthly. A loader has to read them in this same order.
    std::string Str(bool bFriendly) const
    {
        test::TableFileWriter kFile;
        kFile.Record(kStart).Record(kEnd).PlainSection(vecEvent);
        // Without the flag the whole section is left out, its count included, even when
        // vecFriendly holds records.
        if (bFriendly)
            kFile.PlainSection(vecFriendly);
        // Exams vary in length, so they are written field by field. An exam without answers, like
        // id -2 in SampleFile, ends with a count of 0.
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

inline EventFile SampleFile()
{
    EventFile kFile;
    // Key 10005 appears twice with different messages, and friendship id 71 twice below, to
    // exercise duplicate keys.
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
    // Index 27 is the last of the 28 monthly groups.
    kMonthly.aItemID[27] = 28;
    kMonthly.aItemCount[27] = 2;
    SetText(kMonthly.szText, L"월간");
    kFile.vecMonthly = { kMonthly };
    return kFile;
}

class EventTest : public table_test::ManagerTest<CsEventTableMng> {
protected:
    EventTest() : ManagerTest("Data\\Bin\\Case", "Event.bin") {}

    // Sets the global country code before the base class loads. A call without the argument puts
    // it back to 100 after an earlier call chose another country.
    bool LoadLoose(const std::string& kBytes, int nCountryCode = 100)
    {
        g_nCountryCode = nCountryCode;
        return ManagerTest::LoadLoose(kBytes);
    }
};


using test::Cell;

inline sEVENT FullEvent(int32_t nKey, int nGroups, const wchar_t* szMessage)
{
    sEVENT kEvent{};
    kEvent.nKey = nKey;
    for (int i = 0; i < nGroups; ++i) {
        // Every group gets its own values: key 10005 with 6 groups gives ids 100050 to 100055 and
        // counts 1 to 6, so swapped columns show up. nGroups must fit the record's arrays.
        kEvent.aItemID[i] = nKey * 10 + i;
        kEvent.aItemCount[i] = static_cast<int16_t>(i + 1);
    }
    SetText(kEvent.szMessage, szMessage);
    return kEvent;
}

// Writes the record's item groups from a column, three columns apart (id, then count two columns on).
template <size_t N>
inline void PutGroups(test::WorkbookWriter& kBook, int nRow, int nColumn, int nGroups, const int32_t (&aID)[N],
               const int16_t (&aCount)[N])
{
    // From column 16, six groups end with the id in 31 and the count in 33, leaving 34 free for a
    // message. The middle column of each group stays unset. nGroups must not exceed N.
    for (int i = 0; i < nGroups; ++i) {
        kBook.Set(nRow, nColumn + 3 * i, aID[i]);
        kBook.Set(nRow, nColumn + 3 * i + 2, aCount[i]);
    }
}

// The file's records and the workbook holding the same, for a country of the Korean columns (100)
// or of the UTF-16 cells (105).
struct EventBook {
    EventFile kFile;
    // These are copies of the records in kFile.vecEvent. The workbook is written from these and
    // the binary file from the vector, so a change to one must be made to the other.
    sEVENT kDaily, kAttendance, kLogin, kPcRoom, kItemGive, kParcel;
};

inline EventBook MakeEventBook(bool bKorean)
{
    EventBook b;
    const wchar_t* szText = bKorean ? L"일일 보상" : L"我们的奖励";
    // Each key is a base for its sheet plus the number in the sheet's row: the daily row holds 5
    // for 10005, the parcel row 4 for 70004.
    b.kDaily = FullEvent(10005, 6, szText);
    b.kDaily.nValue = 7;
    b.kAttendance = FullEvent(20005, 3, szText);
    b.kLogin = FullEvent(30001, 3, L"login");
    b.kPcRoom = FullEvent(40002, 3, L"pc");
    b.kItemGive = FullEvent(50003, 2, szText);
    b.kParcel = FullEvent(70004, 6, L"我们的包裹");
    // Weekday and day of year stay 0, unlike EventFile's defaults, because the date text in the
    // workbook carries neither.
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

// Needs at least one monthly and one exam time record, and writes only the first of each. The
// final ASSERT_TRUE returns from this function alone, so the calling test carries on after a
// failed save.
inline void WriteEventWorkbook(const EventBook& b, bool bKorean, bool bFriendly)
{
    test::WorkbookWriter kBook;
    kBook.Sheet(L"Event_Daily").Row(0, { L"heading" });
    // Outside the Korean layout the value and the groups both sit seven columns further left,
    // which moves the message from column 34 to 27.
    const int nDailyGroup = bKorean ? 16 : 9;
    kBook.Set(2, 0, 5).Set(2, 1, 1).Set(2, bKorean ? 13 : 6, b.kDaily.nValue);
    PutGroups(kBook, 2, nDailyGroup, 6, b.kDaily.aItemID, b.kDaily.aItemCount);
    kBook.Set(2, nDailyGroup + 18, std::wstring(b.kDaily.szMessage));
    kBook.Set(3, 0, 6);  // column 1 empty: skipped

    kBook.Sheet(L"Event_Attendance").Row(0, { L"heading" });
    // The number and the switch are in columns 3 and 4 here, as column 1 holds the event period in
    // the two rows below.
    kBook.Set(2, 3, 5).Set(2, 4, 1);
    PutGroups(kBook, 2, 6, 3, b.kAttendance.aItemID, b.kAttendance.aItemCount);
    kBook.Set(2, 15, std::wstring(b.kAttendance.szMessage));
    // These texts must stay equal to kStart and kEnd in MakeEventBook, or the two forms describe
    // different periods.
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
    // The message column does not follow from the group start: the groups move by four columns
    // between the layouts, the message by three.
    kBook.Set(2, bKorean ? 34 : 31, std::wstring(b.kItemGive.szMessage));

    const sMONTHLY& m = b.kFile.vecMonthly[0];
    kBook.Sheet(L"Event_Monthly").Row(2, { 3, 1, Cell(), Cell(), std::wstring(m.szText) });
    PutGroups(kBook, 2, 6, 28, m.aItemID, m.aItemCount);

    kBook.Sheet(L"Parcel_Item_Out").Row(2, { 4, 1 });
    PutGroups(kBook, 2, 13, 6, b.kParcel.aItemID, b.kParcel.aItemCount);
    kBook.Set(2, 31, std::wstring(b.kParcel.szMessage));
    // A second row for parcel 4 with item 999 in the first id column. The binary file has only the
    // first record, so the tables match only if this row changes nothing.
    kBook.Row(3, { 4, 1, Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), 999 });

    // Pass the same flag to EventFile::Str, or just one of the two forms will hold the friendship
    // records.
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
        // Answers start at column 5, right after their count, so the row grows with the exam.
        std::vector<Cell> vecRow = { e.nID, 1, 2, e.kText, static_cast<int>(e.vecAnswer.size()) };
        for (const std::wstring& kAnswer : e.vecAnswer)
            vecRow.emplace_back(kAnswer);
        kBook.Row(nRow++, vecRow);
    }
    const sEXAM_TIME& t = b.kFile.vecExamTime[0];
    // Data starts at row 1 here, not 2. nQuestionCount has no cell of its own; in the records it
    // is 15, the sum of nCol3 (10) and nCol4 (5).
    kBook.Sheet(L"Exam_TimeSet").Row(1, { t.nQuizID, std::wstring(t.szText1), std::wstring(t.szText2), t.nCol3,
                                          t.nCol4, std::wstring(t.szStart) });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("QV_Event")));
}

inline void ExpectSameEvent(const CsEventTableMng& kFile, const CsEventTableMng& kBook, int32_t nKey)
{
    const sEVENT* pFile = kFile.GetEvent(0, nKey);
    const sEVENT* pBook = kBook.GetEvent(0, nKey);
    ASSERT_NE(pFile, nullptr);
    ASSERT_NE(pBook, nullptr) << nKey;
    // Compares whole records, so unused groups and the characters after a message's end must match
    // too.
    EXPECT_EQ(std::memcmp(pFile, pBook, sizeof(sEVENT)), 0) << nKey;
}

} // namespace event_data
