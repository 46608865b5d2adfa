// cTokenizer: cutting texts at delimiter characters.
#include "net/cTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every token Next returns until the first empty one (that one included).
std::vector<std::string> CutAll(const char* szText, const char* szDelimiters)
{
    cTokenizer kTokenizer;
    kTokenizer.Set(szText, szDelimiters);
    std::vector<std::string> kTokens;
    // The limit of 20 ends the loop even if an empty token never comes, so such an error shows as
    // a failed comparison, not as a hang. Texts used here must have fewer than 20 tokens.
    for (int i = 0; i < 20; ++i) {
        kTokens.emplace_back(kTokenizer.Next());
        if (kTokens.back().empty())
            break;
    }
    return kTokens;
}

} // namespace

TEST(cTokenizer, CutsAtAnyDelimiter)
{
    struct sCase
    {
        const char* szText;
        const char* szDelimiters;
        std::vector<std::string> kTokens;
    };
    // Delimiters before a token are skipped as a run, so doubled or leading ones produce no empty
    // tokens. With an empty delimiter set the whole text is one token.
    const sCase kCases[] = {
        {"one two three", " ", {"one", "two", "three", ""}},
        {"  lead  and   runs", " ", {"lead", "and", "runs", ""}},
        {"a,b;c", ",;", {"a", "b", "c", ""}},
        {"/w name text", " ", {"/w", "name", "text", ""}},
        {"a,", ",", {"a", ""}},
        {"trailing  ", " ", {"trailing", ""}},
        {"", " ", {""}},
        {"nodelim", "", {"nodelim", ""}},
    };
    for (const sCase& kCase : kCases)
        EXPECT_EQ(CutAll(kCase.szText, kCase.szDelimiters), kCase.kTokens) << '"' << kCase.szText << '"';
}

TEST(cTokenizer, NextIntoTellsAnEmptyTokenFromTheEnd)
{
    cTokenizer kTokenizer;
    // The first call stops at the comma without consuming it. The second skips the comma, reaches
    // the end and returns true with an empty token. The third starts at the end and returns false.
    // The result therefore tells whether text was left when the call began.
    kTokenizer.Set("a,", ",");
    char szToken[16] = "x";
    EXPECT_TRUE(kTokenizer.NextInto(szToken, sizeof(szToken)));
    EXPECT_STREQ(szToken, "a");
    EXPECT_TRUE(kTokenizer.NextInto(szToken, sizeof(szToken))) << "only delimiters before the end";
    EXPECT_STREQ(szToken, "");
    // Without this the token would already be empty, and the check below could not show that a
    // failing call clears it.
    strcpy(szToken, "x");
    EXPECT_FALSE(kTokenizer.NextInto(szToken, sizeof(szToken)));
    EXPECT_STREQ(szToken, "");
}

TEST(cTokenizer, KeepsTheRestAndTheLastToken)
{
    cTokenizer kTokenizer;
    EXPECT_STREQ(kTokenizer.Next(), "") << "nothing set yet";
    EXPECT_STREQ(kTokenizer.GetRest(), "");

    kTokenizer.Set("/notice hello there", " ");
    EXPECT_STREQ(kTokenizer.Next(), "/notice");
    // GetToken reads the last token again without moving on, as the unchanged rest below confirms.
    EXPECT_STREQ(kTokenizer.GetToken(), "/notice");
    EXPECT_STREQ(kTokenizer.GetRest(), " hello there") << "the ending delimiter is not consumed";

    kTokenizer.Set("x y", " ");
    EXPECT_STREQ(kTokenizer.Next(), "x") << "a new text starts from the beginning";
}

TEST(cTokenizer, CutsOverlongTokensToTheBuffers)
{
    const std::string kHuge(3000, 'h');
    cTokenizer kTokenizer;
    // The joined string is a temporary that is gone after this statement, so the Next calls below
    // depend on the tokenizer holding its own copy of the text.
    kTokenizer.Set((kHuge + " next").c_str(), " ");
    EXPECT_EQ(std::string(kTokenizer.Next()), std::string(cTokenizer::kTokenSize - 1, 'h'));
    EXPECT_STREQ(kTokenizer.Next(), "next") << "the rest of the long token is skipped";

    kTokenizer.Set("abcdef", " ");
    // Room for three characters and the terminator. The result is still true, so it does not tell
    // the caller that the token was cut.
    char szSmall[4];
    EXPECT_TRUE(kTokenizer.NextInto(szSmall, sizeof(szSmall)));
    EXPECT_STREQ(szSmall, "abc");
}
