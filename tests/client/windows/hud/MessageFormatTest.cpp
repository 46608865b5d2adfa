/*
 * Checks how a stored message text becomes the shown one: tags in square brackets are replaced in
 * order by the arguments, and a closing percent marks the text as one to be formatted. Format runs
 * FormatMessageText on a local buffer and returns the result for comparison. One table drives the
 * tag cases, and separate tests cover the notice sound, the cut at the buffer's end, money parts
 * and remaining time. The time cases build their expected text through the same dictionary that
 * the program uses.
 */
#include "client/windows/common/MessageFormat.h"

#include "client/shell/TranslateKorToEng.h"
#include "support/windows/WindowsTestSupport.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

using test::MessageArgs;

std::wstring Format(const wchar_t* szText, const MessageArgs& kArgs)
{
    wchar_t szOut[MESSAGE_TEXT_LENGTH];
    FormatMessageText(szText, kArgs.data(), szOut);
    return szOut;
}

// The arguments are passed by address, so these live at file scope and stay valid for as long as
// the case table that points to them.
wchar_t g_szX[] = L"x";
wchar_t g_szP1[] = L"one";
wchar_t g_szP2[] = L"two";
int g_nFive = 5;
int g_aMoney[3] = {0, 12, 345}; // tera, mega and bit parts
int g_aTera[3] = {2, 0, 7};

struct FORMAT_CASE
{
    const char* pcName;
    const wchar_t* szText;
    MessageArgs kArgs;
    const wchar_t* szShown;
};

// Arguments are used up strictly in order, even by a tag that is not known: in "[foo][str]%" the
// first argument goes to [foo], which stays as written, and [str] shows "two". The closing percent
// itself is never shown.
const FORMAT_CASE kFormatCases[] = {
    {"a string tag takes the first argument", L"A[str]B%", {g_szX}, L"AxB"},
    {"a text without the closing percent stays as stored", L"A[str]B", {g_szX}, L"A[str]B"},
    {"a tag without its argument stays as written", L"[int] [int]%", {&g_nFive}, L"5 [int]"},
    {"an unknown tag uses up its argument", L"[foo][str]%", {g_szP1, g_szP2}, L"[foo]two"},
    {"a bracket inside an open tag starts a new tag", L"[a[str]%", {g_szP1}, L"[aone"},
    {"a sixth tag stays as written", L"[str][str][str][str][str][str]%",
     {g_szX, g_szX, g_szX, g_szX, g_szX}, L"xxxxx[str]"},
    {"an unfinished tag at the end stays as written", L"A[str%", {g_szX}, L"A[str"},
    {"a text that is only the percent becomes empty", L"%", {}, L""},
    {"a money tag shows the leading parts that are set", L"got [money]!%", {g_aMoney}, L"got 12[M] 345[B]!"},
    {"a money tag with tera shows every part", L"[money] and [money]%", {g_aTera, g_aMoney},
     L"2[T] 0[M] 7[B] and 12[M] 345[B]"},
};

class MessageFormatTest : public test::WindowsTest, public testing::WithParamInterface<FORMAT_CASE> {};

TEST_P(MessageFormatTest, ShowsTheTextWithItsArgumentsInPlace)
{
    EXPECT_EQ(Format(GetParam().szText, GetParam().kArgs), GetParam().szShown);
}

INSTANTIATE_TEST_SUITE_P(Tags, MessageFormatTest, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FORMAT_CASE>& kInfo) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so the spaces are dropped. What remains must still differ
                             // between the cases.
                             std::string kName;
                             for (const char* pc = kInfo.param.pcName; *pc != '\0'; ++pc)
                                 if (*pc != ' ')
                                     kName += *pc;
                             return kName;
                         });

class MessageFormatRulesTest : public test::WindowsTest {};

TEST_F(MessageFormatRulesTest, CommandNoticeShowsItsTextAndPlaysTheNoticeSound)
{
    EXPECT_EQ(Format(L"<[commandnotice]>%", {g_szX}), L"<x>");
    // Comparing the whole list also proves that the sound is played just once.
    EXPECT_EQ(m_kHost.kPlayed, std::vector<std::string>{"System\\Notice.wav"});
}

TEST_F(MessageFormatRulesTest, CommandNoticeWithoutItsArgumentPlaysNothing)
{
    EXPECT_EQ(Format(L"[commandnotice]%", {}), L"[commandnotice]");
    EXPECT_TRUE(m_kHost.kPlayed.empty());
}

TEST_F(MessageFormatRulesTest, ALongStringIsCutAtTheBufferWithoutOverrunningIt)
{
    std::wstring kText(199, L'a');
    // The tag replaces five letters, so the text is [str], 194 letters and the percent. With 256
    // letters put in for the tag the result would be 450 long, and the cut falls inside the
    // argument: 255 times z and the terminator.
    kText.replace(0, 5, L"[str]");
    kText += L'%';
    const std::wstring kLong(256, L'z');
    std::vector<wchar_t> kArg(kLong.begin(), kLong.end());
    // Copying the string's range leaves out its terminator, so it is added by hand.
    kArg.push_back(L'\0');

    wchar_t szOut[MESSAGE_TEXT_LENGTH + 1];
    // One element more than the formatter is told about; the mark in it changes if the formatter
    // writes past its buffer.
    szOut[MESSAGE_TEXT_LENGTH] = L'#';
    FormatMessageText(kText.c_str(), MessageArgs{kArg.data()}.data(),
                      reinterpret_cast<wchar_t(&)[MESSAGE_TEXT_LENGTH]>(szOut));

    EXPECT_EQ(std::wcslen(szOut), 255u);
    EXPECT_EQ(std::wstring(szOut), std::wstring(255, L'z'));
    EXPECT_EQ(szOut[MESSAGE_TEXT_LENGTH], L'#');
}

struct MONEY_CASE
{
    int nTera, nMega, nBit;
    const wchar_t* szShown;
};

// Zero parts are left out only before the first part that is set: 0, 2, 3 starts at [M], but 1, 0,
// 0 shows both zeros.
TEST(MessageMoneyTest, ShowsOnlyTheLeadingPartsThatAreSet)
{
    const MONEY_CASE kCases[] = {
        {1, 2, 3, L"1[T] 2[M] 3[B]"},
        {0, 2, 3, L"2[M] 3[B]"},
        {0, 0, 3, L"3[B]"},
        {1, 0, 0, L"1[T] 0[M] 0[B]"},
    };
    for (const MONEY_CASE& kCase : kCases) {
        wchar_t szOut[64];
        FormatMoneyParts(kCase.nTera, kCase.nMega, kCase.nBit, szOut, 64);
        EXPECT_STREQ(szOut, kCase.szShown) << kCase.nTera << " " << kCase.nMega << " " << kCase.nBit;
    }
}

std::wstring Printed(const wchar_t* szKorean, int a, int b = 0, int c = 0)
{
    wchar_t szOut[128];
    // All three numbers are passed whatever the format; swprintf ignores those that it has no
    // place for.
    std::swprintf(szOut, 128, TranslateKorToEng(szKorean), a, b, c);
    return szOut;
}

TEST(MessageRemainTimeTest, PicksTheLargestUnitThatFits)
{
    struct RTIME_CASE
    {
        int nSeconds;
        std::wstring kShown;
    };
    // 90061 is 86400 + 3600 + 60 + 1, so it shows one day, one hour and one minute, and the last
    // second is dropped. 60 and 59 lie on either side of the step from minutes to seconds, and
    // zero or less shows nothing.
    const RTIME_CASE kCases[] = {
        {90061, Printed(L"%d 일 %d 시간 %d 분", 1, 1, 1)},
        {7260, Printed(L"%d 시간 %d 분", 2, 1)},
        {60, Printed(L"%d 분", 1)},
        {59, Printed(L"%d 초", 59)},
        {0, L""},
        {-5, L""},
    };
    for (const RTIME_CASE& kCase : kCases) {
        int nSeconds = kCase.nSeconds;
        EXPECT_EQ(Format(L"[rtime]%", {&nSeconds}), kCase.kShown) << kCase.nSeconds;
    }
}

TEST(MessageRemainTimeTest, EveryTimeFormatHasItsEnglishRow)
{
    // Looks the formats up directly, because the test above translates its expected text too and
    // need not notice a missing row.
    for (const wchar_t* szKorean : {L"%d 일 %d 시간 %d 분", L"%d 시간 %d 분", L"%d 분", L"%d 초"}) {
        bool bFound = false;
        for (const sKOR_TO_ENG_ROW& kRow : GetKorToEngRows())
            bFound = bFound || kRow.strKorean == szKorean;
        EXPECT_TRUE(bFound) << "no dictionary row";
    }
}

} // namespace
