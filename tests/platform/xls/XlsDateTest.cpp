/*
 * Checks that FormatXlsDate turns a serial day number into text shaped by the date kind, and gives
 * empty text for no kind or a number out of range.
 */
#include "platform/xls/XlsDate.h"

#include <gtest/gtest.h>

namespace {

using eDATE = CXlsCell::eDATE;

TEST(XlsDate, SerialDaysFormatByKind)
{
    struct Case {
        double dSerial;
        eDATE eKind;
        const wchar_t* szText;
    };
    // Serial 61 is 1 March because the 1900 date system counts a 29 February 1900 as day 60.
    const Case kCases[] = {
        { 40242.0, eDATE::Date, L"2010-03-05" },
        { 40242.75, eDATE::DateTime, L"2010-03-05 18:00:00" },
        { 0.5, eDATE::Time, L"12:00:00" },
        { 61.0, eDATE::Date, L"1900-03-01" },
        { 2958465.0, eDATE::Date, L"9999-12-31" },
        { 40242.99999999, eDATE::DateTime, L"2010-03-06 00:00:00" },  // rounded to the second
        { 40242.0, eDATE::None, L"" },
        { 3e9, eDATE::Date, L"" },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FormatXlsDate(c.dSerial, c.eKind), c.szText) << c.dSerial;
}

} // namespace
