/*
 * Puts ValidateInputText behind fixed-size class arrays: the array is trimmed at its first 0, and
 * the length of what remains decides whether the characters are checked at all.
 */
#include "client/network/TextRules.h"

#include "client/shell/ValidateInputText.h"

#include <span>

namespace {

// The classes before the list's first 0.
std::span<const int> ListedClasses(std::span<const int32_t> kClasses)
{
    size_t uCount = 0;
    // The size test comes first, so a full list such as {10, 1} stops at 2 without reading past
    // the array.
    while (uCount < kClasses.size() && kClasses[uCount] != 0)
        ++uCount;
    return std::span<const int>(kClasses.data(), uCount);
}

} // namespace

int CheckTextRule(const wchar_t* szText, int nMinimum, int nMaximum, const int32_t (&aClasses)[2],
                  unsigned int /*uCodePage*/)
{
    const std::span<const int> kListed = ListedClasses(aClasses);
    // {10, 0} trims to one class and passes false; {10, 1} passes true.
    return ValidateInputText(szText, nMinimum, nMaximum, kListed, kListed.size() == 2);
}

int CheckTextRuleEx(const wchar_t* szText, int nMinimum, int nMaximum, const int32_t (&aClasses)[8],
                    unsigned int /*uCodePage*/)
{
    const std::span<const int> kListed = ListedClasses(aClasses);
    return ValidateInputText(szText, nMinimum, nMaximum, kListed, !kListed.empty());
}

int CheckNameRule(const wchar_t* szText)
{
    constexpr int kNameMinimum = 3;
    constexpr int kNameMaximum = 12;
    constexpr int32_t kNameClasses[2] = {10, 1};
    return CheckTextRule(szText, kNameMinimum, kNameMaximum, kNameClasses, 949);
}
