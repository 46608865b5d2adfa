// The "UserPropBuffer" text as map objects and the sky box read it: tokens end at "," or a line feed
// only, values past the end read as 0 and names as empty, and long tokens are cut.
#include "client/map/CsUserPropReader.h"

#include "MapTestSupport.h"

#include "engine/main/object/NiStringExtraData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads to the end of the text. NextToken gives null only there; an empty token is a pointer to
// "", so it is collected and the loop goes on.
std::vector<std::string> Tokens(const char* szText)
{
    CsUserPropReader kReader(szText);
    std::vector<std::string> kTokens;
    while (const char* szToken = kReader.NextToken())
        kTokens.emplace_back(szToken);
    return kTokens;
}

TEST(UserPropReader, TokensEndAtCommasAndLineFeedsOnly)
{
    struct Case
    {
        const char* szText;
        std::vector<std::string> kTokens;
    };
    // An empty token between two commas is kept, but a separator at the very end starts no further
    // one: "a,,b," gives three tokens, "\n" a single empty one. The carriage return stays part of
    // "st\r".
    const Case akCases[] = {
        {"", {}},
        {nullptr, {}},
        {"st", {"st"}},
        {"st\r\nro,60", {"st\r", "ro", "60"}},
        {" a , b", {" a ", " b"}},
        {"a,,b,", {"a", "", "b"}},
        {"\n", {""}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.szText != nullptr ? kCase.szText : "(null)");
        EXPECT_EQ(Tokens(kCase.szText), kCase.kTokens);
    }
}

TEST(UserPropReader, ALongTokenIsCutTo63CharactersAndItsRestSkipped)
{
    // 67 characters before the comma. Were the last four not skipped, "bbbb" would come out as a
    // token of its own.
    const std::string kText = std::string(63, 'a') + "bbbb,next";
    EXPECT_EQ(Tokens(kText.c_str()), (std::vector<std::string>{std::string(63, 'a'), "next"}));
}

TEST(UserPropReader, ValuesReadAsNumbersAndPastTheEndAsZeroOrEmpty)
{
    CsUserPropReader kReader("12abc,-3.5,x,name");
    EXPECT_EQ(kReader.NextInt(), 12);
    EXPECT_EQ(kReader.NextFloat(), -3.5f);
    int32_t nValue = -1;
    // True means a token was there, even if it reads as 0; at the end of the text the value is 0
    // as well but the result is false. Only the result tells the two apart.
    EXPECT_TRUE(kReader.TryNextInt(nValue));
    EXPECT_EQ(nValue, 0) << "a token without numerals";
    EXPECT_STREQ(kReader.NextName(), "name");
    EXPECT_EQ(kReader.NextInt(), 0);
    EXPECT_EQ(kReader.NextFloat(), 0.0f);
    EXPECT_STREQ(kReader.NextName(), "");
    nValue = -1;
    EXPECT_FALSE(kReader.TryNextInt(nValue));
    EXPECT_EQ(nValue, 0);
}

TEST(UserPropReader, TheTextIsTheObjectsStringExtraDataOfThatName)
{
    NiPointer<NiNode> spNode = map_test::Node("Box");
    EXPECT_EQ(CsUserPropReader::FindText(spNode), nullptr);
    EXPECT_EQ(CsUserPropReader::FindText(nullptr), nullptr);
    spNode->AddExtraData(NiSharedString("Other"), new NiStringExtraData(NiSharedString("ns")));
    // Extra data under another name is passed over, even though it is of the same type.
    EXPECT_EQ(CsUserPropReader::FindText(spNode), nullptr);
    spNode->AddExtraData(NiSharedString("UserPropBuffer"), new NiStringExtraData(NiSharedString("pt,ca")));
    EXPECT_STREQ(CsUserPropReader::FindText(spNode), "pt,ca");
}

} // namespace
