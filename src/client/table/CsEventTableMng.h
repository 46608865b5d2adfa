#pragma once
// The event table: the rewards of the timed events (daily, attendance, login, PC-room, item-gift and
// parcel events share one record, told apart by a key base per kind), the monthly calendar rewards, the
// friendship events, the quiz questions and schedules, and the attendance period.
//
// File "Event.bin" in the bin folder, in this order:
//   1. the attendance start and end (two sDATE_TIME, 72 bytes);
//   2. events: a plain section of sEVENT (1068 bytes) keyed by the int32 key at offset 0;
//   3. only for countries 100 to 104: friendship events, a plain section of sFRIENDLY (192 bytes) keyed
//      by their position in the file (0, 1, 2 ...), not by their event id;
//   4. quiz questions: int32 count, then per question int16 id, int16 value, int16 value, a wide text
//      (int32 length and UTF-16 units, at most 2047) and int32 answer count with that many wide texts;
//   5. quiz schedules: a plain section of sEXAM_TIME (200 bytes) keyed by the uint16 id at offset 0;
//   6. monthly rewards: a plain section of sMONTHLY (1196 bytes) keyed by the int32 key at offset 0.
// A key met again takes the later record.
//
// Workbook mode: ten sheets of the "QV_Event" workbook (CsEventTableMng_workbook.cpp); the friendship
// sheet only for countries 100 to 104, stored under the event ids. A key met again takes the later row,
// except in the parcel sheet, where the first stays.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CsExcelReader;

class CsEventTableMng : public CsTableBase {
public:
    // Key bases of the event kinds: a key is the base plus the event's number.
    enum eBASE : int32_t {
        BASE_DAILY = 10000,
        BASE_ATTENDANCE = 20000,
        BASE_LOGIN = 30000,
        BASE_PCROOM = 40000,
        BASE_ITEM_GIVE = 50000,
        BASE_MONTHLY = 60000,  // the monthly map's keys
        BASE_PARCEL = 70000,
    };

    // A broken-down date and time, field for field the C library's.
    struct sDATE_TIME {
        int32_t nSecond;
        int32_t nMinute;
        int32_t nHour;
        int32_t nDay;        // of the month, from 1
        int32_t nMonth;      // 0 to 11
        int32_t nYear;       // less 1900
        int32_t nWeekday;
        int32_t nYearDay;
        int32_t nDaylight;
    };

    struct sEVENT {
        int32_t nKey;        // base + event number
        int32_t nValue;      // daily events only
        int32_t aItemID[6];
        int16_t aItemCount[6];
        wchar_t szMessage[512];
    };

    struct sFRIENDLY {
        int32_t nEventID;
        int32_t nCol2;
        int32_t nCol1;
        int32_t nCol7;
        int32_t nCol9;
        int32_t nCol10;
        int32_t nCol15;
        int32_t aItemID[6];      // the workbook fills the first three
        int16_t aItemCount[6];
        wchar_t szText13[32];
        wchar_t szText14[32];
    };

    struct sMONTHLY {
        int32_t nKey;            // BASE_MONTHLY + number
        wchar_t szText[512];
        int32_t aItemID[28];
        int16_t aItemCount[28];
    };

    struct sEXAM_TIME {
        uint16_t nQuizID;        // the key
        int16_t nCol3;
        int16_t nCol4;
        int16_t nQuestionCount;  // the sum of the two values
        wchar_t szText1[32];
        wchar_t szText2[32];
        wchar_t szStart[32];     // date and time as text; the quiz window converts it
    };

    // A quiz question (not stored whole: its texts are of any length).
    struct sEXAM {
        uint16_t nQuestionID = 0;
        int16_t nValue1 = 0;
        int16_t nValue2 = 0;
        std::wstring kText;
        std::vector<std::wstring> vecAnswer;
    };

    // The event of key nBase + nNumber, or null.
    const sEVENT* GetEvent(int32_t nBase, int32_t nNumber) const;
    // The monthly reward of key nBase + nNumber, or null; an absent key is left in the map with no
    // record under it (so this writes the table: main thread only).
    const sMONTHLY* GetMonthly(int32_t nBase, int32_t nNumber);
    // The friendship event at a position, or null. The window asks 0, 1, 2 ... up to the first null.
    const sFRIENDLY* GetFriendly(int32_t nKey) const;
    // The quiz question and schedule of an id cut to 16 bits, or null.
    const sEXAM* GetExam(uint32_t nQuestionID) const;
    const sEXAM_TIME* GetExamTime(uint32_t nQuizID) const;

    const sDATE_TIME& GetAttendanceStart() const { return m_kAttendanceStart; }
    const sDATE_TIME& GetAttendanceEnd() const { return m_kAttendanceEnd; }

    // Reads "year-month-day hour:minute:second" into the record's year (less 1900), month (less 1), day,
    // hour, minute and second, each as its absolute value; the weekday, day-of-year and daylight fields
    // are left as they are (all of them for a null text). The attendance period is written this way in
    // the workbook.
    static void ParseAttendanceDate(const char* szText, sDATE_TIME& kOut);

    size_t GetEventCount() const { return m_mapEvent.size(); }
    size_t GetFriendlyCount() const { return m_mapFriendly.size(); }
    size_t GetExamCount() const { return m_mapExam.size(); }

    // Frees every record of the five maps.
    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Event.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    // The workbook sheets, in load order.
    void _LoadDailyExcel(CsExcelReader& kReader);
    void _LoadAttendanceExcel(CsExcelReader& kReader);
    void _LoadSimpleEventExcel(CsExcelReader& kReader, int32_t nBase, int nFirstGroup);
    void _LoadItemGiveExcel(CsExcelReader& kReader);
    void _LoadMonthlyExcel(CsExcelReader& kReader);
    void _LoadParcelExcel(CsExcelReader& kReader);
    void _LoadFriendlyExcel(CsExcelReader& kReader);
    void _LoadExamExcel(CsExcelReader& kReader);
    void _LoadExamTimeExcel(CsExcelReader& kReader);

    // True for the countries whose file has the friendship section.
    static bool _HasFriendlySection(int nCountryCode);
    bool _ReadExamSection(CsTableReader& kReader);

    sDATE_TIME m_kAttendanceStart{};
    sDATE_TIME m_kAttendanceEnd{};
    CsRecordMap<sEVENT> m_mapEvent;
    CsRecordMap<sFRIENDLY> m_mapFriendly;
    CsRecordMap<sMONTHLY> m_mapMonthly;
    CsRecordMap<sEXAM> m_mapExam;
    CsRecordMap<sEXAM_TIME> m_mapExamTime;
};

static_assert(sizeof(CsEventTableMng::sDATE_TIME) == 36);
static_assert(offsetof(CsEventTableMng::sDATE_TIME, nDay) == 12);
static_assert(offsetof(CsEventTableMng::sDATE_TIME, nMonth) == 16);
static_assert(offsetof(CsEventTableMng::sDATE_TIME, nYear) == 20);
static_assert(offsetof(CsEventTableMng::sDATE_TIME, nDaylight) == 32);
static_assert(sizeof(CsEventTableMng::sEVENT) == 1068);
static_assert(offsetof(CsEventTableMng::sEVENT, nValue) == 4);
static_assert(offsetof(CsEventTableMng::sEVENT, aItemID) == 8);
static_assert(offsetof(CsEventTableMng::sEVENT, aItemCount) == 32);
static_assert(offsetof(CsEventTableMng::sEVENT, szMessage) == 44);
static_assert(sizeof(CsEventTableMng::sFRIENDLY) == 192);
static_assert(offsetof(CsEventTableMng::sFRIENDLY, nCol2) == 4);
static_assert(offsetof(CsEventTableMng::sFRIENDLY, nCol15) == 24);
static_assert(offsetof(CsEventTableMng::sFRIENDLY, aItemID) == 28);
static_assert(offsetof(CsEventTableMng::sFRIENDLY, aItemCount) == 52);
static_assert(offsetof(CsEventTableMng::sFRIENDLY, szText13) == 64);
static_assert(offsetof(CsEventTableMng::sFRIENDLY, szText14) == 128);
static_assert(sizeof(CsEventTableMng::sMONTHLY) == 1196);
static_assert(offsetof(CsEventTableMng::sMONTHLY, szText) == 4);
static_assert(offsetof(CsEventTableMng::sMONTHLY, aItemID) == 1028);
static_assert(offsetof(CsEventTableMng::sMONTHLY, aItemCount) == 1140);
static_assert(sizeof(CsEventTableMng::sEXAM_TIME) == 200);
static_assert(offsetof(CsEventTableMng::sEXAM_TIME, nCol3) == 2);
static_assert(offsetof(CsEventTableMng::sEXAM_TIME, nQuestionCount) == 6);
static_assert(offsetof(CsEventTableMng::sEXAM_TIME, szText1) == 8);
static_assert(offsetof(CsEventTableMng::sEXAM_TIME, szText2) == 72);
static_assert(offsetof(CsEventTableMng::sEXAM_TIME, szStart) == 136);

extern CsEventTableMng* g_pEventTableMng;
