/*
 * Judges a typed text in steps: emptiness, minimum, maximum, then the class of each character, and
 * the first step that fails decides the answer. Classes come from fixed range tables, and the
 * caller's list says which are allowed. The narrow variant converts its text and passes it to the
 * wide one, so both count length in UTF-16 units.
 */
#include "client/shell/ValidateInputText.h"

#include "net/NetText.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>

namespace {

struct sRANGE
{
    wchar_t wchFirst;
    wchar_t wchLast;
};

// Both ends of a range belong to it. The gaps at 0x2A, 0x2B and 0x2E are filled by kSymbols, the
// one at 0x5F by the underscore's own class.
constexpr sRANGE kPunctuation[] = {{0x21, 0x29}, {0x2C, 0x2D}, {0x2F, 0x2F}, {0x3A, 0x3F},
                                   {0x5B, 0x5E}, {0x60, 0x60}, {0x7B, 0x7D}};
constexpr sRANGE kSymbols[] = {{0x2A, 0x2B}, {0x2E, 0x2E}, {0x40, 0x40}, {0x7E, 0x7E}};
constexpr sRANGE kCjk[] = {{0x3000, 0x303F}, {0x3105, 0x312B}, {0x31C0, 0x31EF}, {0x3300, 0x33FF},
                           {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
                           {0x02C7, 0x02C7}, {0x02CA, 0x02CB}, {0x02D9, 0x02D9}, {0xFF00, 0xFF26},
                           {0xFF28, 0xFF2C}, {0xFF2E, 0xFFFF}, {0x2191, 0x2191}, {0x2295, 0x2295}};

template <size_t N> bool InRanges(wchar_t wch, const sRANGE (&aRanges)[N])
{
    return std::any_of(std::begin(aRanges), std::end(aRanges),
                       [wch](const sRANGE& kRange) { return wch >= kRange.wchFirst && wch <= kRange.wchLast; });
}

constexpr int kThaiClass = 13;

} // namespace

// No two tests overlap, so their order does not change the answer; a new range must keep it that
// way or be placed with care.
int GetInputCharacterClass(wchar_t wch)
{
    if ((wch >= L'a' && wch <= L'z') || (wch >= L'A' && wch <= L'Z') || (wch >= L'0' && wch <= L'9'))
        return 10;
    if (wch == L' ')
        return 4;
    if (InRanges(wch, kPunctuation))
        return 3;
    if (InRanges(wch, kSymbols))
        return 2;
    if (wch == L'_')
        return 1;
    if (wch >= 0xAC00 && wch <= 0xD7A3)
        return 11;
    if (InRanges(wch, kCjk))
        return 12;
    if (wch >= 0x0E00 && wch <= 0x0E7F)
        return kThaiClass;
    // Surrogate units end here too, so a character outside the basic plane is refused whenever
    // classes are tested.
    return 0;
}

int ValidateInputText(const wchar_t* szText, int nMinimum, int nMaximum, std::span<const int> kAllowedClasses,
                      bool bTestClasses)
{
    const std::wstring_view kText = szText != nullptr ? std::wstring_view(szText) : std::wstring_view();
    const size_t nLength = kText.size();
    // Decided before the maximum is looked at, so an empty text with no minimum passes even when
    // the maximum is negative.
    if (nLength == 0)
        return nMinimum > 0 ? INPUT_TEXT_EMPTY : INPUT_TEXT_OK;
    // The sign is tested before the cast: as size_t, -1 would be huge and make every text too
    // short.
    if (nMinimum > 0 && nLength < static_cast<size_t>(nMinimum))
        return INPUT_TEXT_TOO_SHORT;
    // A negative maximum refuses any text that is not empty; cast unchecked, it would let every
    // length through.
    if (nMaximum < 0 || nLength > static_cast<size_t>(nMaximum))
        return INPUT_TEXT_TOO_LONG;
    if (!bTestClasses)
        return INPUT_TEXT_OK;

    // For {10, 11, 0, 0} the end is index 2, so 10 and 11 are allowed. A list without a 0 is used
    // whole.
    const auto itListEnd = std::find(kAllowedClasses.begin(), kAllowedClasses.end(), 0);
    if (itListEnd == kAllowedClasses.begin())
        return INPUT_TEXT_OK;
    for (size_t i = 0; i < nLength; ++i) {
        const int nClass = GetInputCharacterClass(kText[i]);
        // With 10 and 11 allowed, "ab_" fails at its third character, whose class is 1.
        if (std::find(kAllowedClasses.begin(), itListEnd, nClass) == itListEnd)
            return INPUT_TEXT_BAD_CHARACTER;
        // A Thai text begins with a consonant (0x0E01-0x0E2E).
        if (i == 0 && nClass == kThaiClass && (kText[0] < 0x0E01 || kText[0] > 0x0E2E))
            return INPUT_TEXT_BAD_CHARACTER;
    }
    return INPUT_TEXT_OK;
}

int ValidateInputTextMB(const char* szText, int nMinimum, int nMaximum, std::span<const int> kAllowedClasses,
                        unsigned int uCodePage, bool bTestClasses)
{
    if (szText == nullptr || *szText == '\0')
        return nMinimum > 0 ? INPUT_TEXT_EMPTY : INPUT_TEXT_OK;
    std::wstring kWide;
    ToWideString(szText, kWide, uCodePage);
    return ValidateInputText(kWide.c_str(), nMinimum, nMaximum, kAllowedClasses, bTestClasses);
}
