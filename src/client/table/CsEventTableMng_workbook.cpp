// The event table's workbook mode: ten sheets of "QV_Event", in the order the file keeps its sections.
// Every row starts from a zeroed record; item counts from the cells never read past the row's columns.

#include "client/table/CsEventTableMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"
#include "client/table/TableMessage.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <windows.h>

namespace {

// The item groups of an event row: the id in the group's first column, the count two columns on.
constexpr int kGroupColumns = 3;
constexpr int kEventGroups = 6;
// The longest message 102 and 104 take, in units (the field holds 511 and the terminator).
constexpr int kMessageSize = 512;
// This comes to 510 units.
constexpr int kLongestMessage = kMessageSize - 2;

bool IsLocalNarrowCountry()
{
    return g_nCountryCode == 102 || g_nCountryCode == 104;
}

template <size_t N>
void ReadItemGroups(CsExcelReader& kReader, int nFirstColumn, int nGroups, int32_t (&aItemID)[N], int16_t (&aItemCount)[N])
{
    // Group i has its id in column nFirstColumn + 3i and its count two further on; the column
    // between is not read. From column 5 the ids are in 5, 8, 11 and the counts in 7, 10, 13.
    // Entries past nGroups keep the zeroes of the new record, and N keeps a larger group number
    // from running over the arrays.
    for (int i = 0; i < nGroups && i < static_cast<int>(N); ++i) {
        kReader.GetInt(nFirstColumn + kGroupColumns * i, aItemID[i]);
        kReader.GetInt(nFirstColumn + kGroupColumns * i + 2, aItemCount[i]);
    }
}

// Opens a sheet and stands on the row before the first data row (row 3 unless told).
bool OpenSheet(CsExcelReader& kReader, const char* szPath, const char* szSheet, int nFirstDataRow = 3)
{
    kReader.Open(szPath, szSheet);  // a sheet that did not open reads as empty
    // The loaders call MoveNext before they read, so the reader has to stand one row above the
    // data.
    return kReader.SetRow(nFirstDataRow - 1);
}

// The number of the event row (column nNumber) when the row is used (column nUsed not 0), else 0.
bool ReadEventKey(CsExcelReader& kReader, int nUsed, int nNumber, int32_t nBase, int32_t& nKey)
{
    uint32_t nValue = 0;
    // An unused row returns false with nKey untouched, and the callers then drop the record they
    // had just made.
    if (kReader.GetInt(nUsed, nValue) == 0)
        return false;
    int32_t nNumberValue = 0;
    // GetInt also returns the value it stores, so number 12 with base 30000 gives key 30012.
    nKey = nBase + kReader.GetInt(nNumber, nNumberValue);
    return true;
}

} // namespace

// One reader serves the sheets in turn, each Open moving it to the next. The result is true even
// when sheets are missing; their records are then simply absent. Daily, attendance, login,
// PC-room, item-gift and parcel rows all end up in m_mapEvent, kept apart by their bases.
bool CsEventTableMng::_LoadExcel()
{
    const std::string kPath = GetWorkbookPath("QV_Event");
    const char* szPath = kPath.c_str();
    CsExcelReader kReader;
    if (OpenSheet(kReader, szPath, "Event_Daily"))
        _LoadDailyExcel(kReader);
    // Opened without OpenSheet because the loader places the row itself: it needs the two period
    // rows before it walks the events.
    kReader.Open(szPath, "Event_Attendance");
    _LoadAttendanceExcel(kReader);
    if (OpenSheet(kReader, szPath, "Event_Login_Setting"))
        _LoadSimpleEventExcel(kReader, BASE_LOGIN, 5);
    if (OpenSheet(kReader, szPath, "Event_PCroom_Payment"))
        _LoadSimpleEventExcel(kReader, BASE_PCROOM, 3);
    if (OpenSheet(kReader, szPath, "Event_Item_Give"))
        _LoadItemGiveExcel(kReader);
    if (OpenSheet(kReader, szPath, "Event_Monthly"))
        _LoadMonthlyExcel(kReader);
    if (kReader.Open(szPath, "Parcel_Item_Out") && kReader.SetRow(2))
        _LoadParcelExcel(kReader);
    if (_HasFriendlySection(g_nCountryCode) && OpenSheet(kReader, szPath, "FriendlyEvent"))
        _LoadFriendlyExcel(kReader);
    if (OpenSheet(kReader, szPath, "Exam_Event"))
        _LoadExamExcel(kReader);
    // Data starts in row 2 on this sheet, one row earlier than on the others.
    if (OpenSheet(kReader, szPath, "Exam_TimeSet", 2))
        _LoadExamTimeExcel(kReader);
    return true;
}

void CsEventTableMng::_LoadDailyExcel(CsExcelReader& kReader)
{
    const bool bKorean = IsKoreanCountry();
    // Korean sheets have seven more columns before the items. Six groups of three columns follow,
    // so the message is in column 34 for them and 27 for the others.
    const int nFirstGroup = bKorean ? 16 : 9;
    const int nMessage = nFirstGroup + kGroupColumns * kEventGroups;
    while (kReader.MoveNext()) {
        auto pEvent = std::make_unique<sEVENT>();
        if (!ReadEventKey(kReader, 1, 0, BASE_DAILY, pEvent->nKey))
            continue;
        kReader.GetInt(bKorean ? 13 : 6, pEvent->nValue);
        ReadItemGroups(kReader, nFirstGroup, kEventGroups, pEvent->aItemID, pEvent->aItemCount);
        if (IsLocalNarrowCountry()) {
            // The text goes through a full cell buffer first so that its length can be tested
            // before it is copied into the smaller field.
            wchar_t szWork[CsExcelReader::kCellBufferSize];
            kReader.GetNarrowWText(nMessage, szWork);
            const int nLength = static_cast<int>(std::wcslen(szWork));
            // A message of 510 units is copied; one of 511 brings up the box instead, and the
            // event is still stored with its items and an empty message.
            if (nLength > kLongestMessage)
                TableMessageW(MB_OK, L"Event_Daily Number =%d  Message의 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d",
                           pEvent->nKey, nLength, kMessageSize);
            else
                std::wcscpy(pEvent->szMessage, szWork);
        } else {
            ReadCountryText(kReader, nMessage, pEvent->szMessage);
        }
        const uint32_t nKey = static_cast<uint32_t>(pEvent->nKey);
        m_mapEvent[nKey] = std::move(pEvent);
    }
}

void CsEventTableMng::_LoadAttendanceExcel(CsExcelReader& kReader)
{
    char szDate[CsExcelReader::kCellBufferSize];
    // The period shares the sheet with the events: column 1 of row 4 holds the start, column 1 of
    // row 5 the end. A row that cannot be reached leaves its date as it was.
    if (kReader.SetRow(4))
        ParseAttendanceDate(kReader.GetData(1, szDate), m_kAttendanceStart);
    if (kReader.SetRow(5))
        ParseAttendanceDate(kReader.GetData(1, szDate), m_kAttendanceEnd);
    // Goes back up so that the walk begins at row 3. Rows 4 and 5 are visited again, this time for
    // their event columns.
    if (!kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        auto pEvent = std::make_unique<sEVENT>();
        if (!ReadEventKey(kReader, 4, 3, BASE_ATTENDANCE, pEvent->nKey))
            continue;
        // Three groups fill columns 6 to 14, which puts the message in column 15. The record's
        // last three items stay zero.
        ReadItemGroups(kReader, 6, 3, pEvent->aItemID, pEvent->aItemCount);
        ReadCountryText(kReader, 15, pEvent->szMessage);
        const uint32_t nKey = static_cast<uint32_t>(pEvent->nKey);
        m_mapEvent[nKey] = std::move(pEvent);
    }
}

void CsEventTableMng::_LoadSimpleEventExcel(CsExcelReader& kReader, int32_t nBase, int nFirstGroup)
{
    while (kReader.MoveNext()) {
        auto pEvent = std::make_unique<sEVENT>();
        if (!ReadEventKey(kReader, 1, 0, nBase, pEvent->nKey))
            continue;
        ReadItemGroups(kReader, nFirstGroup, 3, pEvent->aItemID, pEvent->aItemCount);
        // The message follows the nine item columns: column 14 for login events (groups from 5)
        // and 12 for PC-room events (groups from 3).
        ReadCountryText(kReader, nFirstGroup + 3 * kGroupColumns, pEvent->szMessage);
        const uint32_t nKey = static_cast<uint32_t>(pEvent->nKey);
        m_mapEvent[nKey] = std::move(pEvent);
    }
}

void CsEventTableMng::_LoadItemGiveExcel(CsExcelReader& kReader)
{
    int nCountColumn = 12, nMessage = 31;
    if (IsKoreanCountry()) {
        nCountColumn = 16;
        nMessage = 34;
    } else if (IsLocalNarrowCountry()) {
        nCountColumn = 10;
        nMessage = 29;
    }
    // The groups a row can hold: the record's six, and those whose id column the sheet has.
    const long nColumnsLeft = kReader.GetFieldCount() - (nCountColumn + 1);
    // The division rounds up so that a last group counts as soon as its id column exists. With the
    // count in column 12 and 20 columns in the sheet, 7 are left and give 3 groups, whose ids are
    // in 13, 16 and 19.
    const int nPresent = nColumnsLeft > 0 ? static_cast<int>((nColumnsLeft + kGroupColumns - 1) / kGroupColumns) : 0;
    while (kReader.MoveNext()) {
        auto pEvent = std::make_unique<sEVENT>();
        if (!ReadEventKey(kReader, 1, 0, BASE_ITEM_GIVE, pEvent->nKey))
            continue;
        int32_t nGroups = 0;
        kReader.GetInt(nCountColumn, nGroups);
        // The row states how many groups it has, but the figure is held to the six the record can
        // take and to those present: 9 becomes 6 at most, and a negative one becomes 0.
        nGroups = std::clamp(nGroups, 0, std::min(kEventGroups, nPresent));
        ReadItemGroups(kReader, nCountColumn + 1, nGroups, pEvent->aItemID, pEvent->aItemCount);
        ReadCountryText(kReader, nMessage, pEvent->szMessage);
        const uint32_t nKey = static_cast<uint32_t>(pEvent->nKey);
        m_mapEvent[nKey] = std::move(pEvent);
    }
}

void CsEventTableMng::_LoadMonthlyExcel(CsExcelReader& kReader)
{
    while (kReader.MoveNext()) {
        auto pMonthly = std::make_unique<sMONTHLY>();
        if (!ReadEventKey(kReader, 1, 0, BASE_MONTHLY, pMonthly->nKey))
            continue;
        // Read as narrow text for every country, unlike the messages that go through
        // ReadCountryText.
        kReader.GetNarrowWText(4, pMonthly->szText);
        // The 28 rewards have their ids in columns 6, 9 and so on to 87, and their counts in 8, 11
        // and so on to 89.
        for (int i = 0; i < 28; ++i) {
            kReader.GetInt(6 + kGroupColumns * i, pMonthly->aItemID[i]);
            kReader.GetInt(8 + kGroupColumns * i, pMonthly->aItemCount[i]);
        }
        const uint32_t nKey = static_cast<uint32_t>(pMonthly->nKey);
        m_mapMonthly[nKey] = std::move(pMonthly);
    }
}

void CsEventTableMng::_LoadParcelExcel(CsExcelReader& kReader)
{
    // The message comes right after the six groups, in column 25 or 31.
    const int nFirstGroup = IsLocalNarrowCountry() ? 7 : 13;
    while (kReader.MoveNext()) {
        auto pEvent = std::make_unique<sEVENT>();
        if (!ReadEventKey(kReader, 1, 0, BASE_PARCEL, pEvent->nKey))
            continue;
        ReadItemGroups(kReader, nFirstGroup, kEventGroups, pEvent->aItemID, pEvent->aItemCount);
        kReader.GetColumnWText(nFirstGroup + kGroupColumns * kEventGroups, pEvent->szMessage);
        const uint32_t nKey = static_cast<uint32_t>(pEvent->nKey);
        // When the key is taken, try_emplace leaves pEvent unmoved, and the unwanted record is
        // freed at the end of the turn.
        m_mapEvent.try_emplace(nKey, std::move(pEvent));  // the first parcel row of a key stays
    }
}

void CsEventTableMng::_LoadFriendlyExcel(CsExcelReader& kReader)
{
    while (kReader.MoveNext()) {
        auto pFriendly = std::make_unique<sFRIENDLY>();
        uint32_t nUsed = 0;
        // Column 1 both marks the row as used and is stored below as nCol1, so a stored record
        // comes from a row where it did not read 0.
        if (kReader.GetInt(1, nUsed) == 0)
            continue;
        kReader.GetInt(0, pFriendly->nEventID);
        kReader.GetInt(2, pFriendly->nCol2);
        kReader.GetInt(1, pFriendly->nCol1);
        kReader.GetInt(7, pFriendly->nCol7);
        kReader.GetInt(9, pFriendly->nCol9);
        kReader.GetInt(10, pFriendly->nCol10);
        kReader.GetInt(15, pFriendly->nCol15);
        ReadItemGroups(kReader, 16, 3, pFriendly->aItemID, pFriendly->aItemCount);
        kReader.GetNarrowWText(13, pFriendly->szText13);
        kReader.GetNarrowWText(14, pFriendly->szText14);
        const uint32_t nKey = static_cast<uint32_t>(pFriendly->nEventID);
        m_mapFriendly[nKey] = std::move(pFriendly);
    }
}

void CsEventTableMng::_LoadExamExcel(CsExcelReader& kReader)
{
    constexpr int kFirstAnswer = 5;
    // Answers take the columns from 5 to the end of the sheet; with 9 columns there is room for 4.
    const long nPresent = std::max<long>(kReader.GetFieldCount() - kFirstAnswer, 0);
    while (kReader.MoveNext()) {
        auto pExam = std::make_unique<sEXAM>();
        kReader.GetInt(0, pExam->nQuestionID);
        kReader.GetInt(1, pExam->nValue1);
        kReader.GetInt(2, pExam->nValue2);
        kReader.GetWText(3, pExam->kText);
        int32_t nAnswers = 0;
        kReader.GetInt(4, nAnswers);
        // Clamped before the resize: a negative number would turn into a huge size, and one too
        // large would ask for columns the sheet lacks. A stated 6 with 4 columns present gives 4
        // answers.
        nAnswers = static_cast<int32_t>(std::clamp<long>(nAnswers, 0, nPresent));
        pExam->vecAnswer.resize(static_cast<size_t>(nAnswers));
        for (int32_t i = 0; i < nAnswers; ++i)
            kReader.GetWText(kFirstAnswer + i, pExam->vecAnswer[static_cast<size_t>(i)]);
        const uint16_t nKey = pExam->nQuestionID;
        // No column marks a question as unused, so each row reached is stored, even one with id 0.
        m_mapExam[nKey] = std::move(pExam);
    }
}

void CsEventTableMng::_LoadExamTimeExcel(CsExcelReader& kReader)
{
    while (kReader.MoveNext()) {
        auto pTime = std::make_unique<sEXAM_TIME>();
        // The id itself serves as the used mark here, so id 0 cannot be scheduled from the
        // workbook.
        if (kReader.GetInt(0, pTime->nQuizID) == 0)
            continue;
        kReader.GetInt(3, pTime->nCol3);
        kReader.GetInt(4, pTime->nCol4);
        // The file stores this sum ready-made, while the workbook has only its parts: 3 and 4 give
        // 7.
        pTime->nQuestionCount = static_cast<int16_t>(pTime->nCol3 + pTime->nCol4);
        ReadCountryText(kReader, 1, pTime->szText1);
        ReadCountryText(kReader, 2, pTime->szText2);
        ReadCountryText(kReader, 5, pTime->szStart);
        const uint16_t nKey = pTime->nQuizID;
        m_mapExamTime[nKey] = std::move(pTime);
    }
}
