/*
 * Checks that a backslash followed by n becomes one line feed, in the string form and the buffer
 * form alike.
 */
#include "client/table/TableText.h"

#include <gtest/gtest.h>

#include <cwchar>

TEST(ReplaceNewLineEscape, TurnsBackslashNIntoALineFeedAndLeavesOtherBackslashes)
{
    struct Case {
        const wchar_t* szIn;
        const wchar_t* szOut;
    };
    // The fourth input is two backslashes and an n: the first stays, the second joins the n and
    // becomes the line feed.
    const Case kCases[] = {
        { L"\\nab", L"\nab" },
        { L"a\\tb", L"a\\tb" },
        { L"one\\ntwo\\nthree", L"one\ntwo\nthree" },
        { L"\\\\n", L"\\\n" },
        { L"end\\", L"end\\" },
        { L"", L"" },
    };
    for (const Case& c : kCases) {
        std::wstring kText = c.szIn;
        EXPECT_EQ(ReplaceNewLineEscape(kText), c.szOut) << "string form of " << testing::PrintToString(c.szIn);
        wchar_t szBuffer[32];
        wcscpy(szBuffer, c.szIn);
        EXPECT_STREQ(ReplaceNewLineEscape(szBuffer), c.szOut) << "buffer form";
    }
    // The cast picks the pointer overload, which gives null back for null.
    EXPECT_EQ(ReplaceNewLineEscape(static_cast<wchar_t*>(nullptr)), nullptr);
}
