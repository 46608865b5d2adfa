// Time-zone seconds, the adjusted local clock, the millisecond clock and the UTC date conversions.
#include "net/NetClock.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <ctime>

// Checks the clock helpers in two ways: pure conversions run through tables of fixed values, while
// live clocks are held between two readings or within loose limits. The time-zone seconds are
// state shared by the whole program, so the test that overrides them saves the old value and puts
// it back. Reading the millisecond clock changes the affinity of the calling thread, and that is
// measured on a thread made for the purpose.
TEST(NetClock, TimeZoneSecondsAreWholeHoursOfTheStandardBias)
{
    struct sCase
    {
        long lBias;
        int iSeconds;
    };
    // A bias is in minutes and counts from local time to UTC, so the sign flips. For 210 the
    // division by 60 gives 3, hence -3 * 3600 = -10800; rounding down would give -14400.
    const sCase kCases[] = {
        {0, 0},        // UTC
        {-540, 32400}, // UTC+9
        {-330, 18000}, // UTC+5:30: the half hour is dropped
        {-345, 18000}, // UTC+5:45
        {300, -18000}, // UTC-5
        {210, -10800}, // UTC-3:30: cut toward zero, not down
        {-780, 46800}, // UTC+13
    };
    for (const sCase& kCase : kCases)
        EXPECT_EQ(TimeZoneSecondsFromBias(kCase.lBias), kCase.iSeconds) << kCase.lBias;
}

TEST(NetClock, LocalTimeAdjustedAddsTheTimeZoneSeconds)
{
    TIME_ZONE_INFORMATION kZone;
    ASSERT_NE(GetTimeZoneInformation(&kZone), TIME_ZONE_ID_INVALID);
    // Holds as long as no earlier test left an override behind. Just the plain bias is compared,
    // without the daylight part that the structure keeps in a field of its own.
    EXPECT_EQ(GetTimeZoneSeconds(), TimeZoneSecondsFromBias(kZone.Bias)) << "set at start-up";

    const int iSaved = GetTimeZoneSeconds();
    SetTimeZoneSeconds(32400);
    // The second may tick over during the call, so the result is held between a reading before and
    // one after it.
    const int32_t iBefore = static_cast<int32_t>(time(nullptr));
    const int32_t iAdjusted = GetLocalTimeAdjusted();
    const int32_t iAfter = static_cast<int32_t>(time(nullptr));
    SetTimeZoneSeconds(iSaved);
    EXPECT_GE(iAdjusted, iBefore + 32400);
    EXPECT_LE(iAdjusted, iAfter + 32400);
}

namespace {
// Runs on its own thread, whose mask nobody else has touched. The result goes out through the
// parameter, which the creator may read once the thread has ended. A failed mask call returns 0,
// which cannot pass for the expected 1.
DWORD WINAPI ReadClockAndReportAffinity(void* pResult)
{
    GetMilliseconds();
    // Setting a new mask returns the previous one: what GetMilliseconds left.
    *static_cast<DWORD_PTR*>(pResult) = SetThreadAffinityMask(GetCurrentThread(), 1);
    return 0;
}
} // namespace

TEST(NetClock, MillisecondsCountFromStartupAndPinTheReaderToTheFirstProcessor)
{
    const uint32_t uFirst = GetMilliseconds();
    Sleep(30);
    const uint32_t uSecond = GetMilliseconds();
    // The unsigned difference stays right even if the counter wraps between the readings. The
    // lower limit is 25 and not 30 because a sleep may end a little early, by the timer tick.
    EXPECT_GE(uSecond - uFirst, 25u);
    EXPECT_LT(uSecond - uFirst, 5000u);
    EXPECT_LT(uFirst, 10u * 60 * 1000) << "counted from this program's start-up";

    DWORD_PTR ulMask = 0;
    HANDLE hThread = CreateThread(nullptr, 0, &ReadClockAndReportAffinity, &ulMask, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    ASSERT_EQ(WaitForSingleObject(hThread, 10000), WAIT_OBJECT_0);
    CloseHandle(hThread);
    EXPECT_EQ(ulMask, 1u);
}

TEST(NetClock, ParseDateTimeUtcReadsUtcDates)
{
    struct sCase
    {
        const char* szText;
        int64_t llSeconds;
    };
    // -1 means the text was refused. The 1969 text names the second -1 itself, so there the value
    // and the mark are the same. For "2010-01-01 23:59" the sum is 1262304000 + 23 * 3600 + 59 *
    // 60 = 1262390340.
    const sCase kCases[] = {
        {"2010-01-01 00:00:00", 1262304000},
        {"2010-01-01", 1262304000},
        {"1970-01-01 00:00:00", 0},
        {"2024-02-29 12:34:56", 1709210096},
        {"2038-01-19 03:14:08", 2147483648LL}, // past the 32-bit limit
        {"2010-01-01 23:59", 1262390340},      // missing seconds stay 0
        {"2023-02-29", -1},                    // no such day
        {"2010-13-01", -1},
        {"2010-01-01 24:00:00", -1},
        {"1969-12-31 23:59:59", -1},
        {"2010", -1}, // month and day 0
        {"", -1},
        {"garbage", -1},
    };
    for (const sCase& kCase : kCases)
        EXPECT_EQ(ParseDateTimeUTC(kCase.szText), kCase.llSeconds) << kCase.szText;
}

TEST(NetClock, ToUtcTmGivesTheCalendarFields)
{
    struct sCase
    {
        int64_t llSeconds;
        int iYear, iMonth, iDay, iHour, iMinute, iSecond, iWeekday, iYearDay;
    };
    // Weekdays count from Sunday as 0 and days of the year from 0, so 29 February is 31 + 28 = 59.
    // Unlike the parser, this direction takes seconds before 1970.
    const sCase kCases[] = {
        {0, 1970, 1, 1, 0, 0, 0, 4, 0},
        {1709210096, 2024, 2, 29, 12, 34, 56, 4, 59},
        {2147483648LL, 2038, 1, 19, 3, 14, 8, 2, 18},
        {-1, 1969, 12, 31, 23, 59, 59, 3, 364},
    };
    for (const sCase& kCase : kCases) {
        std::tm kTm;
        ToUtcTm(kCase.llSeconds, &kTm);
        EXPECT_EQ(kTm.tm_year + 1900, kCase.iYear) << kCase.llSeconds;
        EXPECT_EQ(kTm.tm_mon + 1, kCase.iMonth) << kCase.llSeconds;
        EXPECT_EQ(kTm.tm_mday, kCase.iDay) << kCase.llSeconds;
        EXPECT_EQ(kTm.tm_hour, kCase.iHour) << kCase.llSeconds;
        EXPECT_EQ(kTm.tm_min, kCase.iMinute) << kCase.llSeconds;
        EXPECT_EQ(kTm.tm_sec, kCase.iSecond) << kCase.llSeconds;
        EXPECT_EQ(kTm.tm_wday, kCase.iWeekday) << kCase.llSeconds;
        EXPECT_EQ(kTm.tm_yday, kCase.iYearDay) << kCase.llSeconds;
    }
}
