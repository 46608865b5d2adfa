/*
 * Supplies local time as a shifted UTC count, elapsed milliseconds, and conversions between
 * calendar fields and seconds since 1970. The millisecond clock is one heap object behind an
 * atomic pointer: start-up publishes it, readers use it, and shutdown removes it. While the
 * pointer is null, readers get the system tick count, so the origin of the values changes at
 * start-up and shutdown. The time-zone offset is a separate global that stays 0 until it is set.
 */
#include "net/NetClock.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

int g_iTimeZoneSeconds = 0;

struct sMillisecondClock
{
    int64_t llTicksPerMillisecond;
    int64_t llStart;
    std::atomic<int64_t> llLast;
};

std::atomic<sMillisecondClock*> g_pMillisecondClock{nullptr};

void BindToFirstProcessor()
{
    // Mask 1 selects processor 0. Clock start and later readings are thus taken on the same
    // processor.
    SetThreadAffinityMask(GetCurrentThread(), 1);
}

int64_t ReadCounter()
{
    LARGE_INTEGER kCounter;
    QueryPerformanceCounter(&kCounter);
    return kCounter.QuadPart;
}

} // namespace

int TimeZoneSecondsFromBias(long lBiasMinutes)
{
    // Dividing before multiplying drops the odd minutes: a bias of -330 gives 330 / 60 = 5 hours,
    // then 18000.
    return static_cast<int>(-lBiasMinutes / 60) * 3600;
}

void SetTimeZoneSeconds(int iSeconds)
{
    g_iTimeZoneSeconds = iSeconds;
}

int GetTimeZoneSeconds()
{
    return g_iTimeZoneSeconds;
}

int32_t GetLocalTimeAdjusted()
{
    return static_cast<int32_t>(time(nullptr)) + g_iTimeZoneSeconds;
}

uint32_t GetMilliseconds()
{
    sMillisecondClock* pClock = g_pMillisecondClock.load();
    if (pClock == nullptr)
        return GetTickCount();
    BindToFirstProcessor();
    const int64_t llNow = ReadCounter();
    pClock->llLast.store(llNow, std::memory_order_relaxed);
    return static_cast<uint32_t>((llNow - pClock->llStart) / pClock->llTicksPerMillisecond);
}

void MillisecondClockStartup()
{
    if (g_pMillisecondClock.load() != nullptr)
        return;
    BindToFirstProcessor();
    LARGE_INTEGER kFrequency;
    QueryPerformanceFrequency(&kFrequency);
    auto* pClock = new sMillisecondClock;
    // A counter of 10,000,000 ticks per second gives 10,000 per millisecond. One slower than 1000
    // would give 0, so 1 replaces it to keep the division in GetMilliseconds valid.
    pClock->llTicksPerMillisecond = kFrequency.QuadPart / 1000 > 0 ? kFrequency.QuadPart / 1000 : 1;
    pClock->llStart = ReadCounter();
    pClock->llLast.store(pClock->llStart);
    // Published last, so a reader that sees the pointer finds all fields filled.
    g_pMillisecondClock.store(pClock);
}

void MillisecondClockShutdown()
{
    // The pointer is cleared before the object is freed, and a repeated call deletes null, which
    // does nothing. No thread may still be inside GetMilliseconds, which borrows the object.
    delete g_pMillisecondClock.exchange(nullptr);
}

int64_t ParseDateTimeUTC(const char* szText)
{
    int iYear = 0, iMonth = 0, iDay = 0, iHour = 0, iMinute = 0, iSecond = 0;
    if (szText == nullptr)
        return -1;
    // Fields that do not match keep 0; a missing month or day then fails the range test below.
    sscanf(szText, "%04d-%02d-%02d %02d:%02d:%02d", &iYear, &iMonth, &iDay, &iHour, &iMinute, &iSecond);

    using namespace std::chrono;
    if (iYear < 1970 || iYear > 3000 || iMonth < 1 || iMonth > 12 || iDay < 1 || iDay > 31)
        return -1;
    const year_month_day kDate{year{iYear}, month{static_cast<unsigned>(iMonth)}, day{static_cast<unsigned>(iDay)}};
    // Catches days the month lacks, such as 30 February.
    if (!kDate.ok())
        return -1;
    if (iHour < 0 || iHour > 23 || iMinute < 0 || iMinute > 59 || iSecond < 0 || iSecond > 59)
        return -1;
    const int64_t llDays = sys_days{kDate}.time_since_epoch().count();
    return llDays * 86400 + iHour * 3600 + iMinute * 60 + iSecond;
}

void ToUtcTm(int64_t llSeconds, std::tm* pOut)
{
    if (pOut == nullptr)
        return;
    using namespace std::chrono;
    int64_t llDays = llSeconds / 86400;
    int64_t llRest = llSeconds % 86400;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 gives day 0 and rest
    // -1, corrected to day -1 and rest 86399, which is 1969-12-31 23:59:59.
    if (llRest < 0) {
        llRest += 86400;
        --llDays;
    }
    const sys_days kDay{days{llDays}};
    const year_month_day kDate{kDay};
    const sys_days kNewYear{year_month_day{kDate.year(), January, day{1}}};
    *pOut = std::tm{};
    // std::tm counts years from 1900, and months and days of the year from 0.
    pOut->tm_year = static_cast<int>(kDate.year()) - 1900;
    pOut->tm_mon = static_cast<int>(static_cast<unsigned>(kDate.month())) - 1;
    pOut->tm_mday = static_cast<int>(static_cast<unsigned>(kDate.day()));
    pOut->tm_hour = static_cast<int>(llRest / 3600);
    pOut->tm_min = static_cast<int>(llRest % 3600 / 60);
    pOut->tm_sec = static_cast<int>(llRest % 60);
    pOut->tm_wday = static_cast<int>(weekday{kDay}.c_encoding());
    pOut->tm_yday = static_cast<int>((kDay - kNewYear).count());
    pOut->tm_isdst = 0;
}
