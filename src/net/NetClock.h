#pragma once
// The network library's clocks: local seconds counted as if they were UTC, a millisecond clock, and
// date conversions.

#include <cstdint>
#include <ctime>

// Whole hours of a time zone, in seconds, from the system's bias in minutes (UTC = local + bias): the
// hours are cut toward zero, so UTC+9 gives 32400, UTC+5:30 gives 18000 and UTC-3:30 gives -10800.
int TimeZoneSecondsFromBias(long lBiasMinutes);
void SetTimeZoneSeconds(int iSeconds); // set at the library's start-up from the standard bias
int GetTimeZoneSeconds();

// Seconds since 1970 (32-bit) plus the time-zone seconds: the local wall-clock time counted as UTC.
int32_t GetLocalTimeAdjusted();

// Milliseconds since the library's start-up, from the performance counter (low 32 bits; wraps after
// 49 days). While that clock exists every call binds the calling thread to the first processor, so
// every thread that reads it runs on processor 0 from then on. Without it: the system tick count.
uint32_t GetMilliseconds();
void MillisecondClockStartup();  // makes the clock (binding this thread to processor 0); keeps a running one
void MillisecondClockShutdown(); // frees it: GetMilliseconds falls back to the tick count

// "YYYY-MM-DD hh:mm:ss" read as a UTC date, in seconds since 1970. Missing fields stay 0, so a date
// without the time part is midnight. -1 for an invalid date (or one before 1970 or after 3000).
int64_t ParseDateTimeUTC(const char* szText);

// The UTC calendar fields of a time in seconds since 1970 (tm_isdst 0).
void ToUtcTm(int64_t llSeconds, std::tm* pOut);
