// Cutting code-page-949 text to a byte limit on whole characters.
#include "base/MultiByteCut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "가나" in code page 949: two double-byte characters.
const std::string kGaNa = "\xB0\xA1\xB3\xAA";

struct CutCase
{
    const char* name;
    std::string text;
    size_t maxBytes;
    // Bytes to keep, never more than maxBytes.
    size_t expected;
};

} // namespace

TEST(WholeCharacterPrefix, KeepsWholeCharactersWithinTheLimit)
{
    const CutCase cases[] = {
        {"ascii shorter than the limit", "abc", 31, 3},
        {"ascii cut at the limit", std::string(99, 'a'), 31, 31},
        {"double-byte characters that fit exactly", kGaNa, 4, 4},
        {"a limit inside the second character", kGaNa, 3, 2},
        {"a limit inside the first character", kGaNa, 1, 0},
        {"ascii then a character across the limit", "a" + kGaNa, 2, 1},
        {"a lead byte without its trail byte", "a\xB0", 31, 1},
        {"empty text", "", 31, 0},
        {"zero limit", "abc", 0, 0},
    };
    // For "a" and two double-byte characters with a limit of 2, the "a" ends at 1 and the next
    // character would end at 3, so 1 is kept. A lone lead byte at the end is dropped even when the
    // limit leaves room.
    for (const CutCase& c : cases)
        EXPECT_EQ(c.expected, WholeCharacterPrefix(c.text.data(), c.text.size(), c.maxBytes, 949)) << c.name;
    // A null text gives 0 whatever length is passed with it.
    EXPECT_EQ(0u, WholeCharacterPrefix(nullptr, 5, 31, 949));
}
