/*
 * Checks how a date and time text is turned into a tm record, whose years count from 1900 and
 * whose months count from 0. Besides the plain cases it covers the optional work record and texts
 * without the expected separators.
 */
#include "base/ParseDateTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(ParseDateTime, ReadsTheSixFields)
{
    const struct {
        const char* text;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {"2024-03-05 17:08:09", 124, 2, 5, 17, 8, 9},
        {"2010-01-01 00:00:00", 110, 0, 1, 0, 0, 0},
        {"1999-12-31 23:59:59", 99, 11, 31, 23, 59, 59},
        {"2024-3-5 7:8:9", 124, 2, 5, 7, 8, 9},
    };
    // In the first row 2024 - 1900 gives 124 and month 3 - 1 gives 2.
    for (const auto& c : cases) {
        tm out = {};
        ParseDateTime(&out, c.text);
        EXPECT_EQ(c.year, out.tm_year) << c.text;
        EXPECT_EQ(c.month, out.tm_mon) << c.text;
        EXPECT_EQ(c.day, out.tm_mday) << c.text;
        EXPECT_EQ(c.hour, out.tm_hour) << c.text;
        EXPECT_EQ(c.minute, out.tm_min) << c.text;
        EXPECT_EQ(c.second, out.tm_sec) << c.text;
    }
}

TEST(ParseDateTime, CopiesTheWorkRecordWithTheCallersOtherFields)
{
    tm work = {};
    // These three fields are not in the text, so they reach the output only if the whole work
    // record is copied.
    work.tm_wday = 4;
    work.tm_yday = 100;
    work.tm_isdst = -1;
    tm out = {};
    ParseDateTime(&out, "2024-03-05 17:08:09", &work);
    EXPECT_EQ(124, work.tm_year);
    EXPECT_EQ(124, out.tm_year);
    EXPECT_EQ(9, out.tm_sec);
    EXPECT_EQ(4, out.tm_wday);
    EXPECT_EQ(100, out.tm_yday);
    EXPECT_EQ(-1, out.tm_isdst);
}

TEST(ParseDateTime, StaysPutWhenASeparatorIsMissing)
{
    tm out = {};
    ParseDateTime(&out, "2024");
    EXPECT_EQ(124, out.tm_year);
    // With no separator to step over, each field reads 2024 again: the month becomes 2024 - 1 and
    // the seconds stay 2024.
    EXPECT_EQ(2023, out.tm_mon) << "the month is read at the same place";
    EXPECT_EQ(2024, out.tm_sec);

    ParseDateTime(&out, "-2024--3");
    EXPECT_EQ(124, out.tm_year) << "absolute values";
}

} // namespace
