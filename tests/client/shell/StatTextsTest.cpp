// The stat names and value units the item tooltips write, in English through the dictionary, and the
// skill codes whose buff effects start at the second entry.
#include "client/shell/formula/StatTexts.h"

#include "client/table/CsSkillMng_records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the name table: the type passed in, the text GetStatName must leave in the buffer,
// and the value it must return.
struct NameCase
{
    int32_t type;
    const wchar_t* english;
    // The expected return value. In this table it is false for types 0 and 13 and for the types
    // without a name, which still write a single space.
    bool suffix;
};

// Types may share a text: 8 and 19 both give "Evasion", 12 and 29 both give "Accuracy". A text
// therefore cannot be mapped back to one type.
const NameCase kNames[] = {
    {0, L"Event item", false},
    {1, L"HP", true},
    {2, L"DS", true},
    {3, L"Max HP", true},
    {4, L"Max DS", true},
    {5, L"Attack", true},
    {6, L"Critical", true},
    {7, L"Defence", true},
    {8, L"Evasion", true},
    {9, L"Speed", true},
    {10, L"Attack speed", true},
    {11, L"Attack range", true},
    {12, L"Accuracy", true},
    {13, L"Fatigue reduction", false},
    {14, L"Intimacy", true},
    {15, L"Experience", true},
    {16, L"Attribute", true},
    {17, L"Block", true},
    {18, L"Damage increase", true},
    {19, L"Evasion", true},
    {20, L"All stats", true},
    {21, L"Skill evasion chance", true},
    {22, L"Skill damage reduction", true},
    {23, L"Skill hit chance", true},
    {24, L"Skill damage", true},
    {25, L"Skill critical chance", true},
    {26, L"HP recovery", true},
    {27, L"DS recovery", true},
    {28, L"Normal damage reduction", true},
    {29, L"Accuracy", true},
    {30, L"Natural DS recovery", true},
    {31, L"Natural HP recovery", true},
    {32, L"Status effect", true},
    {33, L"Invincible", true},
    {34, L"Attribute experience", true},
    {35, L"Talbaren gauge", true},
    {36, L"Beltak", true},
    {37, L"Damage over time", true},
    {38, L"Delayed damage", true},
    {39, L"Incapacitated", true},
    {40, L"Damage reflection", true},
    {41, L"Damage absorption", true},
    {48, L"Critical attack", true},
    {49, L"Damage reduction", true},
    {65, L"Money from hunting", true},
    {71, L"Damage taken", true},
    {72, L"Attribute damage", true},
    {73, L"Damage reflected", true},
    {74, L"Damage absorbed", true},
    {75, L"Skills sealed", true},
    {76, L"Skill damage guard", true},
    {77, L"Partial skill guard", true},
    {78, L"Partial skill boost", true},
    {79, L"Attribute damage reduction", true},
    {80, L"X gauge", true},
    {81, L"Crystal", true},
    {82, L"Buff removal", true},
    {83, L"Evolution stage damage increase", true},
    {84, L"Attribute damage increase", true},
    // without a name: one space
    {42, L" ", false},
    {44, L" ", false},
    {85, L" ", false},
    {-1, L" ", false},
};

// The sub-value stays 0 for the whole table. Type 43, whose text depends on the sub-value, has its
// own test below.
TEST(StatTexts, EveryStatTypeWritesItsEnglishNameAndSaysWhetherAUnitFollows)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.type);
        // Refilled for each row, so a type that writes nothing leaves "old" and fails, instead of
        // passing on the previous row's text.
        wchar_t buffer[64] = L"old";
        EXPECT_EQ(c.suffix, GetStatName(c.type, std::size(buffer), buffer, 0));
        EXPECT_EQ(std::wstring(c.english), buffer);
    }
}

// The return value and the text are independent here: sub-value 17 returns true but leaves the
// buffer as it was, while 18 returns true and writes the name.
TEST(StatTexts, TheFireDamageTypeIsNamedOnlyForItsSubValue18)
{
    wchar_t buffer[64] = L"old";
    EXPECT_TRUE(GetStatName(43, std::size(buffer), buffer, 17));
    EXPECT_EQ(std::wstring(L"old"), buffer) << "no text, yet a unit follows";
    EXPECT_TRUE(GetStatName(43, std::size(buffer), buffer, 18));
    EXPECT_EQ(std::wstring(L"Fire damage increase"), buffer);
}

TEST(StatTexts, ANameIsCutToTheBuffersCapacity)
{
    // The capacity counts the terminator, so five units keep four letters of "Attack speed".
    // Cutting the name does not change the return value.
    wchar_t buffer[5] = L"";
    EXPECT_TRUE(GetStatName(10, std::size(buffer), buffer, 0));
    EXPECT_EQ(std::wstring(L"Atta"), buffer);
}

// GetStatSuffix appends to what the buffer already holds, so each case starts from "10" and the
// expected text is number and unit together.
TEST(StatTexts, UnitsAreAppendedByTypeAndSign)
{
    struct Case
    {
        int32_t type;
        // 0 selects one direction and a non-zero value the other: type 105 with 7 gives "down",
        // just as 102 does with 1.
        int32_t sign;
        const wchar_t* expected; // after "10"
        bool appended;
    };
    // The type decides how the sign is read. Types 101, 102, 105, 106 and 403 go up on 0, while
    // 301, 302 and 404 go down on 0. Types 206, 207 and 303 ignore the sign, and 100 and 304
    // append nothing and return false.
    const Case cases[] = {
        {101, 0, L"10 up", true},     {101, 1, L"10 down", true},   {102, 0, L"10% up", true},
        {102, 1, L"10% down", true},  {105, 0, L"10% up", true},    {105, 7, L"10% down", true},
        {106, 0, L"10% up", true},    {106, 1, L"10% down", true},  {403, 0, L"10% up", true},
        {403, 1, L"10% down", true},  {206, 0, L"10 up", true},     {206, 1, L"10 up", true},
        {207, 0, L"10% up", true},    {207, 1, L"10% up", true},    {301, 0, L"10 down", true},
        {301, 1, L"10 up", true},     {302, 0, L"10% down", true},  {302, 1, L"10% up", true},
        {404, 0, L"10% down", true},  {404, 1, L"10% up", true},    {303, 0, L"10% applied", true},
        {303, 1, L"10% applied", true}, {100, 0, L"10", false},     {304, 1, L"10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " sign " + std::to_string(c.sign));
        wchar_t buffer[32] = L"10";
        EXPECT_EQ(c.appended, GetStatSuffix(buffer, std::size(buffer), c.type, c.sign));
        EXPECT_EQ(std::wstring(c.expected), buffer);
    }
}

TEST(StatTexts, AUnitNeverRunsPastTheBuffer)
{
    // Four digits and the terminator leave one free unit of six, so "% up" is cut to "%". The call
    // still returns true.
    wchar_t buffer[6] = L"1000";
    EXPECT_TRUE(GetStatSuffix(buffer, std::size(buffer), 102, 0));
    EXPECT_EQ(std::wstring(L"1000%"), buffer);
}

TEST(StatTexts, SkillsOfTwoGroupsAndOfCodesThreeToSevenMillionSkipTheirFirstEffect)
{
    // The codes sit on the edges of the ranges: 2113799 skips and 2113800 does not, 2999999 does
    // not and 3000000 does, 7999999 does and 8000000 does not.
    const std::pair<int32_t, bool> cases[] = {{2113400, true},  {2113799, true},  {2113800, false}, {2999999, false},
                                              {3000000, true},  {7999999, true},  {8000000, false}};
    for (const auto& [code, skips] : cases) {
        SCOPED_TRACE(code);
        // The other fields are zero, so the result can only come from nCode.
        CsSkillMng::sINFO skill{};
        skill.nCode = code;
        EXPECT_EQ(skips, SkillSkipsFirstEffect(skill));
    }
}

} // namespace
