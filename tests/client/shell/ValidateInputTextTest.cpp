/*
 * Checks the validation of typed names, ids and passwords. A text is tested for its length and
 * then, unless that is switched off, each character's class is compared with the classes the field
 * allows. The character class test pins down which class a character belongs to, and the case
 * table shows how the class lists use those numbers. The multibyte variant converts from a code
 * page first and then follows the same rules.
 */
#include "client/shell/ValidateInputText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The entries are classes as GetInputCharacterClass returns them: 10 covers letters and digits, 1
// the underscore, 2 characters such as . @ ~ and 3 other punctuation. The 0 does not admit
// characters of class 0, as the control character cases show.
const int kUserID[] = {10, 1, 2, 0};
const int kPassword[] = {10, 1, 2, 3, 0};
const int kTamerName[] = {10, 1, 0, 0};
const int kWideName[] = {10, 12, 11, 1, 2, 4, 0};
const int kThai[] = {13, 10, 0};
// A list that starts with 0 allows any character, although 10 and 1 follow: "any !? text" passes
// with spaces and punctuation.
const int kLengthOnly[] = {0, 10, 1};

struct WideCase
{
    const char* szWhat;
    std::wstring kText;
    int nMinimum, nMaximum;
    // A span does not own its elements; it points at the class lists above, which live as long as
    // the program.
    std::span<const int> kClasses;
    // When false, only the length is tested: "a b" passes with the user id list, which has no
    // class for a space.
    bool bTestClasses;
    int nExpected;
};

// An empty text below a non-zero minimum is reported as empty, not as too short, and is valid when
// the minimum is 0. Both length limits are inclusive: 24 letters pass and 25 fail. For Thai the
// position matters too: U+0E31 is refused as the first character but accepted after a consonant.
TEST(ValidateInputText, CaseTable)
{
    // clang-format off
    const WideCase kCases[] = {
        {"empty user id", L"", 6, 24, kUserID, true, INPUT_TEXT_EMPTY},
        {"empty with no minimum", L"", 0, 120, kLengthOnly, true, INPUT_TEXT_OK},
        {"five letters", L"abcde", 6, 24, kUserID, true, INPUT_TEXT_TOO_SHORT},
        {"25 letters", std::wstring(25, L'a'), 6, 24, kUserID, true, INPUT_TEXT_TOO_LONG},
        {"24 letters", std::wstring(24, L'a'), 6, 24, kUserID, true, INPUT_TEXT_OK},
        {"a space in an id", L"abc def", 6, 24, kUserID, true, INPUT_TEXT_BAD_CHARACTER},
        {"id with _ . @ ~", L"a_b.c@d~", 6, 24, kUserID, true, INPUT_TEXT_OK},
        {"! in a password", L"pass!word", 2, 16, kPassword, true, INPUT_TEXT_OK},
        {"! in an id", L"user!name", 6, 24, kUserID, true, INPUT_TEXT_BAD_CHARACTER},
        {"\\ is punctuation", L"a\\b", 2, 16, kPassword, true, INPUT_TEXT_OK},
        {"Thai vowel sign first", L"\x0E31\x0E01\x0E02", 1, 12, kThai, true, INPUT_TEXT_BAD_CHARACTER},
        {"Thai vowel sign later", L"\x0E01\x0E31\x0E02", 1, 12, kThai, true, INPUT_TEXT_OK},
        {"Thai past the consonants", L"\x0E2F\x0E01", 1, 12, kThai, true, INPUT_TEXT_BAD_CHARACTER},
        {"length only", L"any !? text", 0, 120, kLengthOnly, true, INPUT_TEXT_OK},
        {"length only, too long", std::wstring(121, L'x'), 0, 120, kLengthOnly, true, INPUT_TEXT_TOO_LONG},
        {"classes not tested", L"a b", 1, 12, kUserID, false, INPUT_TEXT_OK},
        {"Hangul in the wide field", L"\xD55C\xAE00", 1, 12, kWideName, true, INPUT_TEXT_OK},
        {"CJK in the wide field", L"\x4E2D\x3000", 1, 12, kWideName, true, INPUT_TEXT_OK},
        {"control character in the wide field", L"ab\x0001", 1, 12, kWideName, true, INPUT_TEXT_BAD_CHARACTER},
        {"DEL in the wide field", L"ab\x007F", 1, 12, kWideName, true, INPUT_TEXT_BAD_CHARACTER},
        {"tab in the wide field", L"a\tb", 1, 12, kWideName, true, INPUT_TEXT_BAD_CHARACTER},
        {"full-width G is outside the class", L"\xFF27", 1, 12, kWideName, true, INPUT_TEXT_BAD_CHARACTER},
        {"Hangul in a tamer name", L"\xD55C\xAE00\xAE00", 3, 12, kTamerName, true, INPUT_TEXT_BAD_CHARACTER},
    };
    // clang-format on
    for (const WideCase& kCase : kCases) {
        EXPECT_EQ(kCase.nExpected, ValidateInputText(kCase.kText.c_str(), kCase.nMinimum, kCase.nMaximum,
                                                     kCase.kClasses, kCase.bTestClasses))
            << kCase.szWhat;
    }
}

// Many entries sit on either side of a range's end: 0xD7A3 is the last Hangul syllable with class
// 11 and 0xD7A4 has class 0; likewise 0xFF26 has class 12 and 0xFF27 class 0.
TEST(ValidateInputText, CharacterClasses)
{
    const struct
    {
        wchar_t wch;
        int nClass;
    } kCases[] = {
        // clang-format off
        {L'a', 10}, {L'Z', 10}, {L'0', 10}, {L' ', 4},     {L'!', 3},      {L')', 3},      {L',', 3},
        {L'-', 3},  {L'/', 3},  {L':', 3},  {L'?', 3},     {L'[', 3},      {L'^', 3},      {L'`', 3},
        {L'{', 3},  {L'}', 3},  {L'*', 2},  {L'+', 2},     {L'.', 2},      {L'@', 2},      {L'~', 2},
        {L'_', 1},  {L'|', 3},  {0xAC00, 11}, {0xD7A3, 11}, {0xD7A4, 0},   {0x3000, 12},   {0x3104, 0},
        {0x02C7, 12}, {0x02C8, 0}, {0xFF26, 12}, {0xFF27, 0}, {0xFF2D, 0}, {0xFFFF, 12},   {0x2191, 12},
        {0x2295, 12}, {0x0E00, 13}, {0x0E7F, 13}, {0x00, 0},  {0x1F, 0},    {0x7F, 0},      {0x00E9, 0},
        // clang-format on
    };
    // The cast prints the character as a hexadecimal number, since many entries have no readable
    // form.
    for (const auto& kCase : kCases)
        EXPECT_EQ(kCase.nClass, GetInputCharacterClass(kCase.wch)) << std::hex << static_cast<int>(kCase.wch);
}

TEST(ValidateInputTextMB, ConvertsFromTheCodePageAndCountsUtf16Units)
{
    // Three and seven Hangul syllables in code page 949: 6 and 14 bytes, 3 and 7 units.
    const char kThree[] = "\xC7\xD1\xB1\xDB\xC0\xCC";
    const char kSeven[] = "\xC7\xD1\xB1\xDB\xC0\xCC\xC7\xD1\xB1\xDB\xC0\xCC\xC7\xD1";
    EXPECT_EQ(INPUT_TEXT_OK, ValidateInputTextMB(kThree, 3, 12, kWideName, 949, true));
    // Seven syllables are 14 bytes but 7 units, so they pass a maximum of 7; a count of bytes
    // would refuse them.
    EXPECT_EQ(INPUT_TEXT_OK, ValidateInputTextMB(kSeven, 3, 6 + 1, kWideName, 949, true));
    EXPECT_EQ(INPUT_TEXT_TOO_LONG, ValidateInputTextMB(kSeven, 3, 6, kWideName, 949, true));
    // The same bytes passed with the wide list above. The tamer name list lacks class 11, so
    // Hangul is refused.
    EXPECT_EQ(INPUT_TEXT_BAD_CHARACTER, ValidateInputTextMB(kThree, 3, 12, kTamerName, 949, true));
    EXPECT_EQ(INPUT_TEXT_EMPTY, ValidateInputTextMB("", 3, 12, kTamerName, 949, true));
    EXPECT_EQ(INPUT_TEXT_OK, ValidateInputTextMB("", 0, 12, kTamerName, 949, true));
    EXPECT_EQ(INPUT_TEXT_OK, ValidateInputTextMB("Hero_1", 3, 12, kTamerName, 949, true));
    EXPECT_EQ(INPUT_TEXT_TOO_SHORT, ValidateInputTextMB("ab", 3, 12, kTamerName, 949, true));
}

} // namespace
