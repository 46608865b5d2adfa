// Code-page conversion, trimming, the MD5 digest and URL encoding.
#include "net/NetMd5.h"
#include "net/NetText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

// Holds the text helpers to fixed inputs and expected bytes: digests, URL encoding, conversion
// between the ANSI code page, UTF-16 and UTF-8, and trimming of spaces. Most tests walk a table of
// cases, so a new case is usually one more row. Where a test checks how far a function writes, it
// first fills the buffer with 'X', and an 'X' that is still there afterwards proves that the byte
// was not touched. The Hangul literals are bytes of code page 949, so their expected results hold
// only when that is the code page used.
TEST(MD5HexString, MatchesTheRfc1321TestSuite)
{
    struct sCase
    {
        const char* szText;
        const char* szDigest;
    };
    const sCase kCases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const sCase& kCase : kCases) {
        // The digest needs 32 hex digits and a terminator. The 7 spare bytes keep a slightly
        // longer write inside the array, where it shows as a changed byte at index 33.
        char szOut[40];
        memset(szOut, 'X', sizeof(szOut));
        MD5HexString(kCase.szText, szOut);
        EXPECT_STREQ(szOut, kCase.szDigest) << '"' << kCase.szText << '"';
        EXPECT_EQ(szOut[33], 'X') << "exactly 33 bytes written";
    }
}

TEST(MD5HexString, DigestsBlockBoundaryLengths)
{
    // 55, 56 and 64 bytes put the length field in the same block, the next one, and after a full block.
    struct sCase
    {
        size_t uLength;
        const char* szDigest;
    };
    // MD5 appends one marker byte and an 8-byte length. 55 + 1 + 8 = 64 just fills one block, 56 +
    // 1 + 8 = 65 spills into a second, and 64 bytes of text leave all the padding to a second
    // block. 1000 bytes are 15 full blocks and a rest of 40.
    const sCase kCases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {64, "014842d480b571495a4a0363793f7367"},
        {1000, "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const sCase& kCase : kCases) {
        const std::string kText(kCase.uLength, 'a');
        char szOut[33];
        MD5HexString(kText.c_str(), szOut);
        EXPECT_STREQ(szOut, kCase.szDigest) << kCase.uLength;
    }
}

TEST(UrlEncode, KeepsLettersAndNumeralsAndEncodesEveryOtherByte)
{
    struct sCase
    {
        const char* szText;
        const char* szEncoded;
    };
    // A space becomes %20, not '+', and the hex digits are upper case. The marks - _ . ~ are
    // encoded too, although many URL encoders leave them alone.
    const sCase kCases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"a b", "a%20b"},
        {"a-b", "a%2Db"},
        {"x=1&y=2", "x%3D1%26y%3D2"},
        {"_.~*", "%5F%2E%7E%2A"},
        {"\xB0\xA1", "%EA%B0%80"}, // the Hangul syllable GA in code page 949: three UTF-8 bytes
        {"", ""},
    };
    for (const sCase& kCase : kCases) {
        char szOut[64];
        EXPECT_TRUE(UrlEncode(kCase.szText, szOut, sizeof(szOut))) << kCase.szText;
        EXPECT_STREQ(szOut, kCase.szEncoded) << kCase.szText;
    }
}

TEST(UrlEncode, RefusesAnOutputThatIsTooSmall)
{
    // The encoded text "ab%20cd" has 7 characters and the size argument also counts the
    // terminator, so 8 is the smallest size that works and 7 is one short.
    char szOut[8];
    memset(szOut, 'X', sizeof(szOut));
    EXPECT_TRUE(UrlEncode("ab cd", szOut, 8)) << "needs exactly 2 + 3 + 2 + 1";
    EXPECT_STREQ(szOut, "ab%20cd");

    // Filled again so that the text of the successful call cannot hide a partial write. A refusal
    // leaves an empty string, not a cut one.
    memset(szOut, 'X', sizeof(szOut));
    EXPECT_FALSE(UrlEncode("ab cd", szOut, 7));
    EXPECT_STREQ(szOut, "");
    EXPECT_EQ(szOut[1], 'X') << "nothing written past the terminator";

    // One character more than fits beside a terminator. The output has room for four times the
    // buffer size and plain letters encode one to one, so the refusal can come only from the
    // length of the input.
    const std::string kTooLong(kNetTextBufferSize, 'a');
    std::string kOut(4 * kNetTextBufferSize, 'X');
    EXPECT_FALSE(UrlEncode(kTooLong.c_str(), kOut.data(), kOut.size())) << "longer than the shared buffers";
    EXPECT_EQ(kOut[0], '\0');
}

TEST(NetText, ConvertsBetweenTheAnsiCodePageUtf16AndUtf8)
{
    // An ASSERT, because under another code page the bytes B0 A1 do not stand for U+AC00 and the
    // comparisons below would fail for no useful reason.
    ASSERT_EQ(GetACP(), 949u) << "tests run with the Korean code page";
    // A hex escape runs on as long as hex digits follow. The space after the escape ends it; a
    // letter from a to f in its place would become part of the character.
    EXPECT_STREQ(ToWideACP("\xB0\xA1 ok"), L"\xAC00 ok");
    EXPECT_STREQ(ToNarrowACP(L"\xAC00 ok"), "\xB0\xA1 ok");
    EXPECT_STREQ(ToUtf8(L"\xAC00"), "\xEA\xB0\x80");

    wchar_t wszBuffer[kNetTextBufferSize];
    EXPECT_EQ(ToWideACPBuf("abc", wszBuffer), wszBuffer);
    EXPECT_STREQ(wszBuffer, L"abc");
    char szBuffer[kNetTextBufferSize];
    EXPECT_EQ(ToNarrowACPBuf(L"\xAC00", szBuffer), szBuffer);
    EXPECT_STREQ(szBuffer, "\xB0\xA1");

    // Starting from "old" shows that the result replaces the previous content and is not appended
    // to it. The code page is an argument here.
    std::wstring kWide = L"old";
    ToWideString("\xB0\xA1\xB0\xA1", kWide, 949);
    EXPECT_EQ(kWide, L"\xAC00\xAC00");
    ToWideString("", kWide, 949);
    EXPECT_TRUE(kWide.empty()) << "cleared first";
    std::string kNarrow = "old";
    ToNarrowString(L"\xAC00!", kNarrow, 949);
    EXPECT_EQ(kNarrow, "\xB0\xA1!");
    ToNarrowString(L"", kNarrow, 949);
    EXPECT_TRUE(kNarrow.empty());
}

TEST(NetText, RefusesTextsTooLongForTheSharedBuffers)
{
    // The longest text that fits: kNetTextBufferSize - 1 characters and the terminator. One more
    // gives an empty string, not a shortened text.
    const std::string kFits(kNetTextBufferSize - 1, 'n');
    EXPECT_EQ(wcslen(ToWideACP(kFits.c_str())), kNetTextBufferSize - 1);
    const std::string kLong(kNetTextBufferSize, 'n');
    EXPECT_STREQ(ToWideACP(kLong.c_str()), L"");

    // 2000 Hangul syllables take 4000 bytes in code page 949 and 6000 in UTF-8.
    const std::wstring kHangul(2000, L'\xAC00');
    // What counts is the length of the converted text, in bytes, not the 2000 characters put in.
    // The case works while kNetTextBufferSize is at most 4000; with larger buffers it needs a
    // longer text.
    EXPECT_STREQ(ToNarrowACP(kHangul.c_str()), "");
    EXPECT_STREQ(ToUtf8(kHangul.c_str()), "");
    // The call passes no size, so the function has to keep to kNetTextBufferSize by itself. The 16
    // extra bytes are there to catch a write beyond that.
    char szBuffer[kNetTextBufferSize + 16];
    memset(szBuffer, 'X', sizeof(szBuffer));
    ToNarrowACPBuf(kHangul.c_str(), szBuffer);
    EXPECT_EQ(szBuffer[0], '\0');
    EXPECT_EQ(szBuffer[kNetTextBufferSize], 'X') << "nothing written past the buffer";
}

TEST(NetText, TrimsSpacesInPlace)
{
    struct sCase
    {
        const char* szText;
        const char* szLeft;
        const wchar_t* wszLeft;
        const wchar_t* wszRight;
    };
    // Each row serves three functions: the narrow left trim, the wide left trim and the wide right
    // trim. Spaces between words stay, and a text of spaces only becomes empty.
    const sCase kCases[] = {
        {"ab  ", "ab  ", L"ab  ", L"ab"},
        {"  ab", "ab", L"ab", L"  ab"},
        {"  a b  ", "a b  ", L"a b  ", L"  a b"},
        {"    ", "", L"", L""},
        {"", "", L"", L""},
        {"\tab", "\tab", L"\tab", L"\tab"}, // spaces only, not tabs
    };
    for (const sCase& kCase : kCases) {
        char szNarrow[32];
        snprintf(szNarrow, sizeof(szNarrow), "%s", kCase.szText);
        TrimLeftSpaces(szNarrow);
        EXPECT_STREQ(szNarrow, kCase.szLeft) << '"' << kCase.szText << '"';

        wchar_t wszLeft[32];
        wchar_t wszRight[32];
        // The length -1 makes the call convert the terminator as well, so both arrays are complete
        // strings. Each trim needs its own copy because it changes the text in place.
        MultiByteToWideChar(CP_ACP, 0, kCase.szText, -1, wszLeft, 32);
        MultiByteToWideChar(CP_ACP, 0, kCase.szText, -1, wszRight, 32);
        TrimLeftSpacesW(wszLeft);
        TrimRightSpacesW(wszRight);
        EXPECT_STREQ(wszLeft, kCase.wszLeft) << '"' << kCase.szText << '"';
        EXPECT_STREQ(wszRight, kCase.wszRight) << '"' << kCase.szText << '"';
    }

    // Trimming moves the characters inside the string's storage but cannot change its size(),
    // which stays 5003. The comparison therefore goes through c_str(), which stops at the new
    // terminator.
    std::string kLong = std::string(3, ' ') + std::string(5000, 'k');
    TrimLeftSpaces(kLong.data());
    EXPECT_EQ(std::string(kLong.c_str()), std::string(5000, 'k')) << "no length limit";
}
