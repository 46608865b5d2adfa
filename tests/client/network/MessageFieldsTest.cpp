// The message field kinds of the protocol clients: texts in code page 949, wide text reads into fixed
// arrays, and the two password fields.
#include "client/network/MessageFields.h"

#include "client/shell/CServiceConfig.h"

#include "net/NetText.h"
#include "net/packet/cPacket.h"
#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// No expectation in this test file looks at this value: the comparisons run on the payload, which
// PayloadOf takes without the frame's head.
constexpr uint16_t kType = 4242;
// MD5("password") in lower-case hexadecimal.
constexpr char kPasswordDigest[] = "5f933566e6a228758725650790720349";

// The result of the conversion call is ignored, so a failed conversion would show up as wrong or
// missing bytes. The size check in the first test guards against that for the Korean text.
std::string Cp949(const std::wstring& text)
{
    std::string narrow;
    ToNarrowString(text, narrow, 949);
    return narrow;
}

// Cuts four bytes off the front of the frame and two off its end. The packet must have gone
// through Finish first; on a frame shorter than six bytes the two iterators would cross.
std::vector<uint8_t> PayloadOf(const cPacket& packet)
{
    const uint8_t* frame = packet.GetBuffer();
    return std::vector<uint8_t>(frame + 4, frame + packet.GetLength() - 2);
}

// A received frame holding the bytes as its payload, ready to be read.
void MakeReceived(cPacket& packet, const std::vector<uint8_t>& payload)
{
    // The order matters: the payload goes in between Begin and Finish, and BeginRead comes last so
    // that the pops of a test start at the payload's first byte.
    packet.Begin(kType);
    packet.push(payload.data(), static_cast<int>(payload.size()));
    packet.Finish();
    packet.BeginRead();
}

// One row of the write table. The service type and password kind are set before write runs, result
// is what write must return, and expected is the whole payload afterwards, also when write returns
// false.
struct WriteCase
{
    const char* name;
    int serviceType;
    int passwordKind;
    std::function<bool(cPacket&)> write;
    bool result;
    std::vector<uint8_t> expected;
};

std::vector<uint8_t> Str(const std::string& text)
{
    return test::ByteWriter().ShortText(text).Data();
}

// The digest has 32 hexadecimal digits, so a field of 33 bytes leaves one byte behind it. The
// field has a fixed size and no length byte in front.
std::vector<uint8_t> Chars33(const std::string& text)
{
    return test::ByteWriter().FixedText(text, 33).Data();
}

} // namespace

TEST(MessageFields, WritesEachFieldKindAsTheWireExpects)
{
    const std::wstring korean = L"가나다 서버";
    const std::string koreanBytes = Cp949(korean);
    // The first row below writes the length as a literal 11 (5 * 2 + 1), so a different conversion
    // has to stop the test here and not in the byte comparison.
    ASSERT_EQ(11u, koreanBytes.size()) << "five Hangul syllables of two bytes and a blank";

    // The password rows pin down how the two settings combine. Kind 1 sends the text as typed and
    // kind 3 the digest, while kind 2 depends on the service type: digest for types 1 and 2, as
    // typed for types 3 and 6.
    const WriteCase cases[] = {
        {"wide Korean text", 2, 1,
         [&](cPacket& p) {
             PushWideCString(p, korean.c_str());
             return true;
         },
         true, test::ByteWriter().U8(11).Bytes(koreanBytes).U8(0).Data()},
        {"empty wide text",
         2,
         1,
         [](cPacket& p) {
             PushWideCString(p, L"");
             return true;
         },
         true,
         {0}},
        {"null wide text",
         2,
         1,
         [](cPacket& p) {
             // Null gives the same single byte as the empty text: a length of 0 with no closing
             // zero byte, unlike the 11-byte text above, which carries one.
             PushWideCString(p, nullptr);
             return true;
         },
         true,
         {0}},
        {"narrow text", 2, 1,
         [](cPacket& p) {
             PushCString(p, "abc");
             return true;
         },
         true, Str("abc")},
        {"null narrow text",
         2,
         1,
         [](cPacket& p) {
             PushCString(p, nullptr);
             return true;
         },
         true,
         {0}},
        {"password as typed: type 2, kind 1", 2, 1, [&](cPacket& p) { return PushAccountPassword(p, korean.c_str()); },
         true, Str(koreanBytes)},
        {"password digest: type 2, kind 2", 2, 2, [](cPacket& p) { return PushAccountPassword(p, L"password"); }, true,
         Str(kPasswordDigest)},
        {"password digest: type 2, kind 3", 2, 3, [](cPacket& p) { return PushAccountPassword(p, L"password"); }, true,
         Str(kPasswordDigest)},
        {"password as typed: type 3, kind 2", 3, 2, [](cPacket& p) { return PushAccountPassword(p, L"password"); },
         true, Str("password")},
        {"password digest: type 3, kind 3", 3, 3, [](cPacket& p) { return PushAccountPassword(p, L"password"); }, true,
         Str(kPasswordDigest)},
        {"password as typed: type 6, kind 2", 6, 2, [](cPacket& p) { return PushAccountPassword(p, L"password"); },
         true, Str("password")},
        {"password digest: type 1, kind 2", 1, 2, [](cPacket& p) { return PushAccountPassword(p, L"password"); }, true,
         Str(kPasswordDigest)},
        {"missing password", 2, 2, [](cPacket& p) { return PushAccountPassword(p, nullptr); }, false, {}},
        {"second password", 2, 1, [](cPacket& p) { return PushSecondPassword(p, "password"); }, true,
         Chars33(kPasswordDigest)},
        {"wide second password", 2, 1, [](cPacket& p) { return PushSecondPassword(p, L"password"); }, true,
         Chars33(kPasswordDigest)},
        {"missing second password",
         2,
         1,
         [](cPacket& p) { return PushSecondPassword(p, static_cast<const char*>(nullptr)); },
         false,
         {}},
    };
    for (const WriteCase& c : cases) {
        // The push functions get no config argument, so the settings have to be in place, and the
        // object alive, before the row's write runs.
        CServiceConfig config;
        config.SetServiceType(c.serviceType);
        config.SetPasswordKind(c.passwordKind);
        cPacket packet;
        packet.Begin(kType);
        EXPECT_EQ(c.result, c.write(packet)) << c.name;
        packet.Finish();
        // For the rows that return false the expected payload is empty, so a refused password must
        // not leave a length byte or a partly filled field in the packet.
        EXPECT_EQ(c.expected, PayloadOf(packet)) << c.name;
        EXPECT_FALSE(packet.IsOverflowed()) << c.name;
    }
}

TEST(MessageFields, WideTextReadsCutToTheArrayAndConvertFromCodePage949)
{
    cPacket packet;
    // The number 7 directly behind the two texts shows where reading stopped: had the first read
    // left "def" in the packet, both the second text and this number would come out wrong.
    MakeReceived(packet, test::ByteWriter().ShortText("abcdef").ShortText(Cp949(L"서버")).U32(7).Data());
    // Four elements hold three characters and the closing zero, hence "abc" out of "abcdef". The
    // call passes no size, so the limit comes from the array's type and a plain pointer would not
    // do.
    wchar_t cut[4];
    PopWideText(packet, cut);
    EXPECT_STREQ(L"abc", cut);
    wchar_t korean[8];
    PopWideText(packet, korean);
    EXPECT_STREQ(L"서버", korean);
    uint32_t next = 0;
    packet.pop(next);
    EXPECT_EQ(7u, next) << "the cut text was consumed whole";
    EXPECT_FALSE(packet.IsMalformed());
}

TEST(MessageFields, ATextWhoseZeroByteLiesPastThePayloadReadsEmpty)
{
    cPacket packet;
    // Length 5 and five bytes, but no room for the zero byte.
    MakeReceived(packet, test::ByteWriter().U8(5).Bytes("abcde").Data());
    // Filled beforehand so that the check proves the failed read writes an empty text and does not
    // just leave the array alone.
    wchar_t text[16] = L"stale";
    PopWideText(packet, text);
    EXPECT_STREQ(L"", text);
    uint32_t next = 0;
    packet.pop(next);
    // The bytes 61 62 63 64 ("abcd") read as a little-endian number. The failed read therefore
    // consumes the length byte and nothing of the text, and "e" is still unread.
    EXPECT_EQ(0x64636261u, next) << "read from just after the length byte";
}
