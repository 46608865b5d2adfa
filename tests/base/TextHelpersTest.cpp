// Conversion, formatting, replacement, splitting and comparison helpers.
#include "base/StringCompare.h"
#include "base/StringConvert.h"
#include "base/StringFormat.h"
#include "base/StringReplace.h"
#include "base/StringToken.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Converts in two calls: the first has no buffer and only returns the byte count, the second fills
// a buffer of that size. The source length is passed explicitly, so no terminating zero is counted
// or written and out.size() is the length of the text. Empty input returns before out is touched,
// so whatever the caller had in it stays.
void WideToCodePage(UINT codePage, const std::wstring& in, std::string& out)
{
    if (in.empty())
        return;
    const int length = WideCharToMultiByte(codePage, 0, in.data(), static_cast<int>(in.size()), nullptr, 0, nullptr, nullptr);
    // When the measuring call fails it returns 0, and out ends up empty.
    out.assign(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, in.data(), static_cast<int>(in.size()), out.data(), length, nullptr, nullptr);
}

// The same two calls in the other direction. The length counts wide characters, not bytes: the
// nine bytes of kKorean949 become five.
void CodePageToWide(UINT codePage, const std::string& in, std::wstring& out)
{
    if (in.empty())
        return;
    const int length = MultiByteToWideChar(codePage, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
    out.assign(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, in.data(), static_cast<int>(in.size()), out.data(), length);
}

// A converter like the one the application installs at start-up, installed for its lifetime.
class InstalledConverters final : public IStringConverter {
public:
    // SetStringConverter returns the converter it replaces. Keeping that pointer lets the
    // destructor put it back, so a test that ends leaves the global converter as it found it.
    InstalledConverters() : m_pReplaced(SetStringConverter(this)) {}
    ~InstalledConverters() override { SetStringConverter(m_pReplaced); }
    void ToCodePage949(const std::wstring& in, std::string& out) override { WideToCodePage(949, in, out); }
    void FromCodePage949(const std::string& in, std::wstring& out) override { CodePageToWide(949, in, out); }

private:
    // Only put back, never deleted: it belongs to whoever installed it.
    IStringConverter* m_pReplaced;
};

// One text in both forms. In code page 949 each Korean syllable takes two bytes and the space one,
// so the byte form is longer than the wide form.
const std::wstring kKoreanWide = L"로드 실패";
const std::string kKorean949 = "\xB7\xCE\xB5\xE5 \xBD\xC7\xC6\xD0";

// The argument order differs between the helpers: ConvertToMultiByte takes the source first,
// ConvertToWide and ConvertCStrToWide take the destination first.
TEST(StringConvert, ConvertsThroughTheInstalledCodePage949Converters)
{
    InstalledConverters converters;
    std::string narrow;
    ConvertToMultiByte(kKoreanWide, narrow);
    EXPECT_EQ(kKorean949, narrow);

    std::wstring wide;
    ConvertToWide(wide, kKorean949);
    EXPECT_EQ(kKoreanWide, wide);

    std::wstring fromCText;
    ConvertCStrToWide(fromCText, kKorean949.c_str());
    EXPECT_EQ(kKoreanWide, fromCText);
}

// Relies on no converter being installed, which holds as long as each InstalledConverters of
// another test has been destroyed. The outputs start as "kept" to show that they are left alone,
// not emptied.
TEST(StringConvert, DoesNothingWithoutConverters)
{
    std::string narrow = "kept";
    ConvertToMultiByte(kKoreanWide, narrow);
    EXPECT_EQ("kept", narrow);
    std::wstring wide = L"kept";
    ConvertToWide(wide, kKorean949);
    ConvertCStrToWide(wide, kKorean949.c_str());
    EXPECT_EQ(L"kept", wide);
}

TEST(StringFormat, FormatsWithWideRunTimeConventions)
{
    std::wstring out;
    // In the wide format %s takes wide text and %S narrow text, and %I64d reads 64 bits. The cast
    // comes before the shift because 1 << 40 does not fit an int; the result, 1099511627776, would
    // also show an argument read as only 32 bits.
    FormatW(out, L"%s=%d (%I64d) %S", L"level", 15, static_cast<int64_t>(1) << 40, "narrow");
    EXPECT_EQ(L"level=15 (1099511627776) narrow", out);

    std::string narrow;
    FormatA(narrow, "%s-%03d", "map", 7);
    EXPECT_EQ("map-007", narrow);
}

// The limit counts characters, not bytes, so both widths keep the first 1023 of their 3000 and
// drop the rest without an error.
TEST(StringFormat, CutsResultsLongerThan1023Characters)
{
    const std::wstring wideLong(3000, L'x');
    std::wstring out;
    FormatW(out, L"%s", wideLong.c_str());
    EXPECT_EQ(std::wstring(1023, L'x'), out);

    const std::string narrowLong(3000, 'y');
    std::string narrow;
    FormatA(narrow, "%s", narrowLong.c_str());
    EXPECT_EQ(std::string(1023, 'y'), narrow);
}

TEST(StringFormat, WritesNumbers)
{
    std::wstring out;
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first and then
    // writes digits would fail here.
    IntToWString(out, INT_MIN);
    EXPECT_EQ(L"-2147483648", out);
    Int64ToWString(out, INT64_MAX);
    EXPECT_EQ(L"9223372036854775807", out);
    // Five decimals are written even when they are zeros. 1.5 and 0.25 are exact in binary, so no
    // rounding blurs the expected text.
    FloatToWString(out, 1.5f);
    EXPECT_EQ(L"1.50000", out);
    FloatToWString(out, -0.25f);
    EXPECT_EQ(L"-0.25000", out);
    // 3.4e38 has 39 digits before the point: the text is cut, never written past its 32 characters.
    FloatToWString(out, 3.4e38f);
    // 31 characters and the terminating zero fill the 32. The cut takes the end of the text, so
    // the leading digits are still right.
    EXPECT_EQ(31u, out.size());
    EXPECT_EQ(L"3399", out.substr(0, 4)); // the float nearest 3.4e38 is 3.3999999521e38
}

// Leading blanks are skipped, one sign is accepted and reading stops at the first character that
// is no digit, so "12abc" gives 12. Text without digits gives 0, which a caller cannot tell from a
// real "0".
TEST(StringFormat, ReadsIntegersLikeTheDScan)
{
    const struct {
        const wchar_t* text;
        int expected;
    } cases[] = {
        {L"", 0}, {L"42", 42}, {L"-17", -17}, {L"  8", 8}, {L"12abc", 12}, {L"abc", 0}, {L"+5", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, WStringToInt(c.text)) << "text \"" << std::string(c.text, c.text + wcslen(c.text)) << "\"";
}

// The rows sit at the edges of the grouping: 999 and 1000 on either side of the first comma, and
// -100000, whose six digits fill two groups, so that a sign counted as a digit would give
// "-,100,000".
TEST(StringFormat, GroupsThousandsWithCommas)
{
    const struct {
        int64_t value;
        const wchar_t* expected;
    } cases[] = {
        {0, L"0"},
        {999, L"999"},
        {1000, L"1,000"},
        {-1234, L"-1,234"},
        {1234567, L"1,234,567"},
        {-100000, L"-100,000"},
        {INT64_MAX, L"9,223,372,036,854,775,807"},
    };
    for (const auto& c : cases) {
        std::wstring out;
        FormatNumberGrouped(out, c.value);
        EXPECT_EQ(c.expected, out) << c.value;
        // The overload that returns its text must agree with the one that fills a string.
        EXPECT_EQ(c.expected, FormatNumberGrouped(c.value)) << c.value;
    }
}

// The search goes on behind the inserted text. With "#-#" and "a#" the first step gives "a#-#",
// the next search starts at the "-" and finds the last "#", and the result is "a#-a#". Starting
// again from the front would find the inserted "#" for ever.
TEST(StringReplace, ReplacesEveryOccurrenceOnce)
{
    const struct {
        const wchar_t* text;
        const wchar_t* token;
        const wchar_t* replacement;
        const wchar_t* expected;
    } cases[] = {
        {L"Lv.#", L"#", L"15", L"Lv.15"},
        {L"#/#", L"#", L"ab", L"ab/ab"},
        {L"no token", L"#", L"x", L"no token"},
        {L"[name] and [name]", L"[name]", L"Pelko", L"Pelko and Pelko"},
        {L"aAa", L"a", L"b", L"bAb"},           // case-sensitive
        {L"##", L"#", L"", L""},                // adjacent tokens all go
        {L"#", L"#", L"#x", L"#x"},             // replacement that starts with the token
        {L"#-#", L"#", L"a#", L"a#-a#"},        // replacement that holds the token: never loops
        {L"text", L"", L"x", L"text"},          // empty token: nothing to find
    };
    for (const auto& c : cases) {
        std::wstring text = c.text;
        ReplaceAllW(text, c.token, c.replacement);
        EXPECT_EQ(c.expected, text);
        // Replacement works in place, so the second variant needs a fresh copy of the text.
        std::wstring viaCText = c.text;
        ReplaceAllWCStr(viaCText, c.token, c.replacement);
        EXPECT_EQ(c.expected, viaCText);
    }
}

TEST(StringReplace, ReplacesWithIntegersAndConvertedNarrowText)
{
    // The narrow replacements below are code page 949 bytes, which need an installed converter to
    // arrive as kKoreanWide.
    InstalledConverters converters;
    std::wstring text = L"Lv.# / #";
    ReplaceAllWithInt(text, L"#", -3);
    EXPECT_EQ(L"Lv.-3 / -3", text);

    text = L"<%s> <%s>";
    ReplaceAllWithNarrow(text, L"%s", kKorean949.c_str());
    EXPECT_EQ(L"<" + kKoreanWide + L"> <" + kKoreanWide + L">", text);

    text = L"@";
    ReplaceAllWithNarrowString(text, L"@", kKorean949);
    EXPECT_EQ(kKoreanWide, text);

    text = L"# of #";
    // 4000000000 lies above INT_MAX; treated as signed it would come out as -294967296. The second
    // "#" stays because only the first match is replaced.
    ReplaceFirstWithUnsigned(text, L"#", 4000000000u);
    EXPECT_EQ(L"4000000000 of #", text);
}

// Separator characters before the token are skipped, and the token ends at the next one. The whole
// separator is removed behind it if it stands there, otherwise a single character. In "ab\r\r\ncd"
// the token is followed by \r\r, not \r\n, so one \r goes and "\r\ncd" remains.
TEST(StringToken, PopsTokensAtSeparators)
{
    const struct {
        const char* text;
        const char* separator;
        const char* token;
        const char* rest;
    } cases[] = {
        {"ab\r\ncd", "\r\n", "ab", "cd"},
        {"cd", "\r\n", "cd", ""},
        {"ab\ncd", "\r\n", "ab", "cd"},       // LF-only line: the next line keeps its first character
        {"ab\r\r\ncd", "\r\n", "ab", "\r\ncd"},
        {"", "\r\n", "", ""},
        {"\r\n\r\n", "\r\n", "\r\n\r\n", ""}, // only separators: the whole text is the token
        {"  word rest", " ", "word", "  rest"}, // what stands before the token stays
        {"a:b:c", ":", "a", "b:c"},
    };
    for (const auto& c : cases) {
        // The old content shows that the token is overwritten even when the text is empty.
        std::string token = "stale";
        std::string text = c.text;
        PopToken(token, text, c.separator);
        EXPECT_EQ(c.token, token) << "text \"" << c.text << "\"";
        EXPECT_EQ(c.rest, text) << "text \"" << c.text << "\"";
    }
}

// The steps are: "12" leaves "34__56"; "34" takes one underscore with it and leaves "_56"; the
// last call skips the leading underscore, returns "56" and leaves that underscore behind. A loop
// that runs until the text is empty would therefore not end on the rest alone.
TEST(StringToken, PopsWideTokensAtUnderscores)
{
    std::wstring text = L"12_34__56";
    std::wstring token;
    std::vector<std::wstring> tokens;
    for (int i = 0; i < 3; ++i) {
        PopTokenW(token, text, L"_");
        tokens.push_back(token);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"12", L"34", L"56"}), tokens);
    EXPECT_EQ(L"_", text) << "the separator before the last token stays";
}

// Unlike PopToken, empty parts at the front and in the middle are kept, while a separator at the
// very end adds none. For "x, y" the whole ", " is removed after "x"; in "one two,three" the space
// is not followed by a comma, so only the space goes.
TEST(StringToken, SplitsAtSeparatorCharacters)
{
    const struct {
        const char* text;
        const char* separator;
        std::vector<std::string> expected;
    } cases[] = {
        {"a:b:", ":", {"a", "b"}},
        {"a::b", ":", {"a", "", "b"}},
        {":a", ":", {"", "a"}},
        {"", ":", {}},
        {"one two,three", " ,", {"one", "two", "three"}}, // a set of characters, one removed at a time
        {"x, y", ", ", {"x", "y"}},                       // the whole separator where it stands
    };
    for (const auto& c : cases) {
        // The vector starts filled to show that earlier entries are dropped, also when the text is
        // empty and yields no parts.
        std::vector<std::string> out = {"stale"};
        SplitString(c.text, c.separator, out);
        EXPECT_EQ(c.expected, out) << "text \"" << c.text << "\"";
    }
}

TEST(StringCompare, ComparesIgnoringAsciiCaseOnly)
{
    EXPECT_TRUE(EqualsNoCase("Data", "DATA"));
    EXPECT_FALSE(EqualsNoCase("Data", "Dat"));
    EXPECT_TRUE(EqualsNoCase("", ""));
    EXPECT_TRUE(EqualsNoCase(kKorean949, kKorean949));
    // These bytes can also be halves of code page 949 characters, so folding them would make
    // different Korean texts equal.
    EXPECT_FALSE(EqualsNoCase("\xC1", "\xE1")); // only a-z fold, not Latin-1 letters
    EXPECT_TRUE(EqualsNoCaseCStr("pack01.HF", "PACK01.hf"));
    EXPECT_FALSE(EqualsNoCaseCStr("a", nullptr));
    // A null pointer equals nothing, not even another null.
    EXPECT_FALSE(EqualsNoCaseCStr(nullptr, nullptr));

    // The capital Ä must survive: lowering follows the same ASCII-only rule as the comparison.
    std::wstring text = L"Data\\Ä\\" + kKoreanWide + L"\\XYZ";
    ToLowerW(text);
    EXPECT_EQ(L"data\\Ä\\" + kKoreanWide + L"\\xyz", text);
}

} // namespace
