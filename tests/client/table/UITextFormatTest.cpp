#include "client/table/UITextFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <typename... TArgs> std::vector<sFORMAT_ARG> Args(const TArgs&... args)
{
    return { MakeFormatArg(args)... };
}

struct FormatCase {
    const wchar_t* szFormat;
    std::vector<sFORMAT_ARG> kArgs;
    const wchar_t* szExpected; // null: the directives do not match
};

} // namespace

TEST(FormatUIText, FormatsWhenEveryDirectiveMatchesItsArgument)
{
    const std::wstring kName = L"테이머";
    const FormatCase kCases[] = {
        { L"Lv.%d", Args(15), L"Lv.15" },
        { L"%s 님이 입장했습니다", Args(kName), L"테이머 님이 입장했습니다" },
        { L"%ls/%ws", Args(L"a", L"b"), L"a/b" },
        { L"%u %x %X %o", Args(4294967295u, 255, 255, 8), L"4294967295 ff FF 10" },
        { L"%d", Args(4294967295u), L"-1" },
        { L"%05d|%-4d|%+d", Args(42, 7, 3), L"00042|7   |+3" },
        { L"%I64d %lld", Args(int64_t{ -5000000000 }, uint64_t{ 1 } << 40), L"-5000000000 1099511627776" },
        { L"%.1f%% %g", Args(12.34f, 1.5), L"12.3% 1.5" },
        { L"%c%c", Args(L'가', 'A'), L"가A" },
        { L"[%5s][%-3s][%.2s]", Args(L"ab", L"x", L"long"), L"[   ab][x  ][lo]" },
        { L"%hd", Args(65537), L"1" },
        { L"no directives, 100%%", Args(), L"no directives, 100%" },
        { L"unused arguments are ignored: %d", Args(1, 2, L"three"), L"unused arguments are ignored: 1" },
    };
    for (const FormatCase& c : kCases) {
        std::wstring kOut;
        EXPECT_TRUE(FormatUIText(kOut, c.szFormat, c.kArgs)) << testing::PrintToString(c.szFormat);
        EXPECT_EQ(kOut, c.szExpected) << testing::PrintToString(c.szFormat);
    }
}

TEST(FormatUIText, RefusesTextsWhoseDirectivesDoNotMatch)
{
    const FormatCase kCases[] = {
        { L"%s", Args(5), nullptr },                        // a number where a text is expected
        { L"%d", Args(L"five"), nullptr },                  // a text where a number is expected
        { L"%d %d", Args(5), nullptr },                     // one directive too many
        { L"%d", Args(int64_t{ 5 }), nullptr },             // 64-bit argument, 32-bit directive
        { L"%I64d", Args(5), nullptr },                     // 32-bit argument, 64-bit directive
        { L"%f", Args(5), nullptr },                        // an integer for a real
        { L"%d", Args(2.5), nullptr },                      // a real for an integer
        { L"%n", Args(5), nullptr },                        // writes through a pointer
        { L"%p", Args(5), nullptr },
        { L"%*d", Args(5, 5), nullptr },                    // width from the arguments
        { L"%.*d", Args(5, 5), nullptr },
        { L"%1$d", Args(5), nullptr },                      // positional arguments
        { L"%S", Args(L"x"), nullptr },                     // a narrow text
        { L"%hs", Args(L"x"), nullptr },
        { L"%Lf", Args(1.0), nullptr },
        { L"%zd", Args(5), nullptr },
        { L"%9999d", Args(5), nullptr },                    // absurd width
        { L"%.600f", Args(1.0), nullptr },                  // absurd precision
        { L"50%", Args(), nullptr },                        // a lone percent sign at the end
        { L"%q", Args(5), nullptr },
    };
    for (const FormatCase& c : kCases) {
        std::wstring kOut = L"stale";
        EXPECT_FALSE(FormatUIText(kOut, c.szFormat, c.kArgs)) << testing::PrintToString(c.szFormat);
        EXPECT_TRUE(kOut.empty()) << testing::PrintToString(c.szFormat);
    }
}

TEST(FormatUIText, CutsTheResultAt1023Units)
{
    const std::wstring kLong(2000, L'x');
    std::wstring kOut;
    ASSERT_TRUE(FormatUIText(kOut, L"%s!", Args(kLong)));
    EXPECT_EQ(kOut, std::wstring(kMaxFormattedUnits, L'x'));
}
