/*
 * Turns a serial day into text: the serial is rounded to whole seconds, split into a day and a
 * second of that day, and the day is converted to a calendar date.
 */
#include "platform/xls/XlsDate.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The proleptic Gregorian date of a day counted from 1970-01-01 (the civil-days algorithm).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    // Counts from 0000-03-01, which puts the leap day at the end of a year; January and February
    // therefore need the extra year added in the last step.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

// Serial day 0 is 1899-12-30: 25569 days before 1970-01-01.
constexpr int64_t kSerialOfUnixEpoch = 25569;

} // namespace

std::wstring FormatXlsDate(double dSerial, CXlsCell::eDATE eKind)
{
    if (eKind == CXlsCell::eDATE::None || !std::isfinite(dSerial) || dSerial < -693593.0 || dSerial > 2958466.0)
        return std::wstring();
    const int64_t nSeconds = std::llround(dSerial * 86400.0);
    // Rounds down for negative serials too, keeping the second of the day within 0 to 86399: -0.25
    // is -21600 seconds, which gives day -1 and second 64800, or 18:00:00.
    const int64_t nDay = nSeconds >= 0 ? nSeconds / 86400 : -((-nSeconds + 86399) / 86400);
    const int64_t nSecondOfDay = nSeconds - nDay * 86400;

    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(nDay - kSerialOfUnixEpoch, y, m, d);
    // The range check above still admits serial 2958466, which is 10000-01-01, and times late on
    // 9999-12-31 that round up to it.
    if (y < 1 || y > 9999)
        return std::wstring();
    const int hh = static_cast<int>(nSecondOfDay / 3600);
    const int mm = static_cast<int>(nSecondOfDay / 60 % 60);
    const int ss = static_cast<int>(nSecondOfDay % 60);

    wchar_t szText[32];
    switch (eKind) {
    case CXlsCell::eDATE::Date:
        std::swprintf(szText, 32, L"%04d-%02u-%02u", static_cast<int>(y), m, d);
        break;
    case CXlsCell::eDATE::DateTime:
        std::swprintf(szText, 32, L"%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(y), m, d, hh, mm, ss);
        break;
    default:
        std::swprintf(szText, 32, L"%02d:%02d:%02d", hh, mm, ss);
        break;
    }
    return szText;
}
