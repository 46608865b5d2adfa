// cPacket: building frames byte-exact, reading them back, and the guards on both sides.
#include "net/WireProtocol.h"
#include "net/packet/cPacket.h"

#include "support/ByteWriter.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> FrameBytes(const cPacket& packet)
{
    const uint8_t* p = packet.GetBuffer();
    return std::vector<uint8_t>(p, p + packet.GetLength());
}

// Copies `bytes` into a packet as a received frame and starts reading it.
std::unique_ptr<cPacket> Received(const std::vector<uint8_t>& bytes)
{
    auto packet = std::make_unique<cPacket>();
    std::copy(bytes.begin(), bytes.end(), packet->GetBuffer());
    packet->BeginRead();
    return packet;
}

// A whole frame around `payload`, as a server would send it.
std::vector<uint8_t> Frame(uint16_t type, const std::vector<uint8_t>& payload)
{
    const auto length = static_cast<uint16_t>(payload.size() + wire::MinFrameSize);
    test::ByteWriter w;
    w.U16(length).U16(type).Bytes(payload.data(), payload.size()).U16(wire::CheckWordFor(length));
    return w.Data();
}

} // namespace

TEST(cPacket, EmptyFrameIsSixBytesWithCheckWord)
{
    cPacket packet;
    packet.Begin(0x1234);
    packet.Finish();
    test::ByteWriter expected;
    expected.U16(6).U16(0x1234).U16(static_cast<uint16_t>(6 ^ wire::FrameCheckConstant));
    EXPECT_EQ(expected.Data(), FrameBytes(packet));
    EXPECT_TRUE(packet.IsCheckWordValid());
}

TEST(cPacket, IntegersOfEveryWidthRoundTrip)
{
    cPacket packet;
    packet.Begin(3301);
    packet.push(uint8_t{0xA1});
    packet.push(int16_t{-2});
    packet.push(uint32_t{0xDEADBEEF});
    packet.push(uint64_t{0x0102030405060708ull});
    packet.Finish();
    ASSERT_EQ(21, packet.GetLength());

    test::ByteWriter expected;
    expected.U16(21).U16(3301).U8(0xA1).I16(-2).U32(0xDEADBEEF).U64(0x0102030405060708ull)
        .U16(static_cast<uint16_t>(21 ^ wire::FrameCheckConstant));
    EXPECT_EQ(expected.Data(), FrameBytes(packet)) << "8-byte values go low half first";

    auto read = Received(FrameBytes(packet));
    uint8_t a = 0;
    int16_t b = 0;
    uint32_t c = 0;
    uint64_t d = 0;
    read->pop(a);
    read->pop(b);
    read->pop(c);
    read->pop(d);
    EXPECT_EQ(0xA1, a);
    EXPECT_EQ(-2, b);
    EXPECT_EQ(0xDEADBEEFu, c);
    EXPECT_EQ(0x0102030405060708ull, d);
    EXPECT_EQ(3301, read->GetType());
    EXPECT_FALSE(read->IsMalformed());
    EXPECT_EQ(0, read->GetReadRemaining());
}

TEST(cPacket, RecordsAreCopiedAsTheyLie)
{
#pragma pack(push, 1)
    struct sRecord
    {
        uint8_t kind;
        uint32_t value;
        char name[3];
    };
#pragma pack(pop)
    static_assert(sizeof(sRecord) == 8);
    const sRecord sent{7, 0x11223344, {'a', 'b', 'c'}};
    cPacket packet;
    packet.Begin(1);
    packet.push(sent);
    packet.Finish();
    auto read = Received(FrameBytes(packet));
    sRecord got{};
    read->pop(got);
    EXPECT_EQ(0, std::memcmp(&sent, &got, sizeof sent));
}

struct ShortTextCase
{
    std::string text;
    std::vector<uint8_t> field; // the bytes the text push writes
    std::string readBack;
};

TEST(cPacket, ShortTextsAreWrittenByteExactAndReadBack)
{
    const std::string s254(254, 'x'), s255(255, 'y'), s256(256, 'z'), s300(300, 'w');
    auto field = [](const std::string& t) {
        std::vector<uint8_t> f{static_cast<uint8_t>(t.size())};
        f.insert(f.end(), t.begin(), t.end());
        f.push_back(0);
        return f;
    };
    const ShortTextCase cases[] = {
        {"", {0x00}, ""},
        {"abc", {0x03, 0x61, 0x62, 0x63, 0x00}, "abc"},
        {s254, field(s254), s254},
        {s255, field(s255), s255},
        // Too long for one length byte: cut to 255 bytes, zero byte kept (never length mod 256).
        {s256, field(std::string(255, 'z')), std::string(255, 'z')},
        {s300, field(std::string(255, 'w')), std::string(255, 'w')},
    };
    for (const ShortTextCase& c : cases) {
        SCOPED_TRACE(c.text.size());
        cPacket packet;
        packet.Begin(9);
        packet.push(c.text);
        packet.push(uint8_t{0xEE}); // the field that follows must start right after the text
        packet.Finish();
        EXPECT_FALSE(packet.IsOverflowed());

        std::vector<uint8_t> payload = c.field;
        payload.push_back(0xEE);
        EXPECT_EQ(Frame(9, payload), FrameBytes(packet));

        auto read = Received(FrameBytes(packet));
        std::string got = "junk";
        uint8_t after = 0;
        read->pop(got);
        read->pop(after);
        EXPECT_EQ(c.readBack, got);
        EXPECT_EQ(0xEE, after);
        EXPECT_FALSE(read->IsMalformed());
    }
}

TEST(cPacket, NarrowTextPushOfCStringMatchesString)
{
    cPacket a, b;
    a.Begin(1);
    a.push("hello");
    a.Finish();
    b.Begin(1);
    b.push(std::string("hello"));
    b.Finish();
    EXPECT_EQ(FrameBytes(a), FrameBytes(b));
}

TEST(cPacket, TextRunningPastThePayloadReadsEmptyAndGoesOnAfterTheLengthByte)
{
    // Length byte 5, but only "ab" and one more field byte follow before the check word.
    auto read = Received(Frame(77, {0x05, 'a', 'b', 0x2A}));
    std::string text = "junk";
    read->pop(text);
    EXPECT_EQ("", text);
    uint8_t next = 0;
    read->pop(next);
    EXPECT_EQ('a', next) << "the cursor stays just after the length byte";
    EXPECT_TRUE(read->IsMalformed());
}

TEST(cPacket, TextZeroByteMustLieInsideThePayload)
{
    // "ab" with its zero byte as the last payload byte reads whole ...
    auto fits = Received(Frame(1, {0x02, 'a', 'b', 0x00}));
    std::string text;
    fits->pop(text);
    EXPECT_EQ("ab", text);
    EXPECT_FALSE(fits->IsMalformed());
    // ... without its zero byte the text would end on the check word: read as empty.
    auto cut = Received(Frame(1, {0x02, 'a', 'b'}));
    cut->pop(text);
    EXPECT_EQ("", text);
    EXPECT_TRUE(cut->IsMalformed());
}

TEST(cPacket, TextPopsIntoCharArraysAndWideStrings)
{
    // "한글" in code page 949, as the servers send it.
    const std::string korean = "\xC7\xD1\xB1\xDB";
    cPacket packet;
    packet.Begin(2);
    packet.push(std::string(255, 'q'));
    packet.push(korean);
    packet.push("abcdef");
    packet.Finish();

    auto read = Received(FrameBytes(packet));
    char full[256];
    read->pop(full);
    EXPECT_EQ(std::string(255, 'q'), full);
    std::wstring wide;
    read->pop(wide);
    EXPECT_EQ(L"한글", wide);
    char small[4];
    read->pop(small);
    EXPECT_STREQ("abc", small) << "a smaller array gets the text cut, terminated";
    EXPECT_FALSE(read->IsMalformed());
}

TEST(cPacket, ShortFrameReadsZerosAndIsMarkedMalformed)
{
    // Two payload bytes; the handler expects a u32 and a u16.
    auto read = Received(Frame(1000, {0x11, 0x22}));
    uint32_t value = 0xFFFFFFFF;
    uint16_t next = 0xFFFF;
    read->pop(value);
    read->pop(next);
    EXPECT_EQ(0u, value) << "no stale bytes and no check word are read";
    EXPECT_EQ(0u, next);
    EXPECT_TRUE(read->IsMalformed());

    // A field that exactly fills the payload is fine; the check word is not payload.
    auto exact = Received(Frame(1000, {0x11, 0x22}));
    uint16_t whole = 0;
    exact->pop(whole);
    EXPECT_EQ(0x2211, whole);
    EXPECT_FALSE(exact->IsMalformed());
    uint8_t past = 0xFF;
    exact->pop(past);
    EXPECT_EQ(0, past);
    EXPECT_TRUE(exact->IsMalformed());
}

TEST(cPacket, BeginReadOfAnImpossibleLengthLeavesNothingReadable)
{
    for (uint16_t length : {uint16_t{0}, uint16_t{3}, uint16_t{5}, uint16_t{0xFFFE}}) {
        SCOPED_TRACE(length);
        test::ByteWriter w;
        w.U16(length).U16(5).U32(0x01020304);
        auto read = Received(w.Data());
        EXPECT_FALSE(read->IsCheckWordValid());
        EXPECT_TRUE(read->IsMalformed());
        uint32_t value = 1;
        read->pop(value);
        EXPECT_EQ(0u, value);
    }
}

TEST(cPacket, PopBlockCopiesOnlyAWholeBlock)
{
    auto read = Received(Frame(1, {1, 2, 3, 4}));
    uint8_t block[5] = {9, 9, 9, 9, 9};
    EXPECT_FALSE(read->PopBlock(block, 5));
    EXPECT_EQ(9, block[0]) << "nothing is copied";
    EXPECT_EQ(4, read->GetReadRemaining()) << "the cursor stays";
    EXPECT_TRUE(read->PopBlock(block, 4));
    EXPECT_EQ(4, block[3]);
}

TEST(cPacket, CheckWordDetectsAlteredLastBytes)
{
    auto frame = Frame(55, {1, 2, 3});
    EXPECT_TRUE(Received(frame)->IsCheckWordValid());
    for (size_t i : {frame.size() - 2, frame.size() - 1}) {
        auto altered = frame;
        altered[i] ^= 0x01;
        EXPECT_FALSE(Received(altered)->IsCheckWordValid()) << "byte " << i;
    }
}

TEST(cPacket, ReservedSlotIsFilledBeforeFinish)
{
    cPacket packet;
    packet.Begin(3915);
    packet.push(uint32_t{0xAABBCCDD});
    packet.ReserveSlot(312, 1);
    packet.push(uint16_t{0x0102});
    ASSERT_NE(nullptr, packet.GetSlotPosition(312));
    *packet.GetSlotPosition(312) = 1;
    EXPECT_EQ(1, packet.GetSlotSize(312));
    EXPECT_EQ(nullptr, packet.GetSlotPosition(313));
    EXPECT_EQ(0, packet.GetSlotSize(313));
    packet.Finish();
    EXPECT_EQ(Frame(3915, {0xDD, 0xCC, 0xBB, 0xAA, 0x01, 0x02, 0x01}), FrameBytes(packet));

    // Reserving the same id again moves it; Begin forgets every slot.
    packet.Begin(1);
    packet.ReserveSlot(312, 2);
    packet.ReserveSlot(312, 4);
    EXPECT_EQ(4, packet.GetSlotSize(312));
    EXPECT_EQ(packet.GetBuffer() + 6, packet.GetSlotPosition(312));
    packet.Finish();
    packet.Begin(1);
    EXPECT_EQ(nullptr, packet.GetSlotPosition(312));
    packet.Finish();
}

TEST(cPacket, PushPastTheWriteLimitIsReportedAndDropped)
{
    test::MessageBoxRecorder boxes(IDIGNORE);
    auto packet = std::make_unique<cPacket>();
    packet->Begin(1);
    const std::vector<uint8_t> filler(wire::PushLimit - 1 - wire::FrameHeaderSize, 0x5A);
    packet->push(filler.data(), static_cast<int>(filler.size()));
    ASSERT_EQ(wire::PushLimit - 1, packet->GetSize());
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_FALSE(packet->IsOverflowed());

    // A 75-byte record still passes the size test (the frame holds fewer than the limit) but would run
    // past the largest frame: it is refused, not written.
    struct sBig
    {
        uint8_t bytes[75];
    };
    packet->push(sBig{});
    EXPECT_EQ(wire::PushLimit - 1, packet->GetSize());
    EXPECT_TRUE(packet->IsOverflowed());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_NE(std::wstring::npos, boxes.Boxes()[0].text.find(L"m_pIDX-m_pAll < MaxBufSize-32"));
    EXPECT_EQ(L" xstop...", boxes.Boxes()[0].caption);

    // A u32 still fits; after it the frame is past the limit and pushes are refused.
    packet->push(uint32_t{1});
    EXPECT_EQ(wire::PushLimit + 3, packet->GetSize());
    packet->push(filler.data(), 1);
    EXPECT_EQ(wire::PushLimit + 3, packet->GetSize());
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_NE(std::wstring::npos, boxes.Boxes()[1].text.find(L"cur_size+size < MaxBufSize-32"));
    packet->Finish();
    EXPECT_TRUE(packet->IsCheckWordValid());
    EXPECT_LE(packet->GetLength(), wire::MaxPlainFrameSize) << "the frame can still be enciphered";
}

TEST(cPacket, TextThatWouldCrossTheLimitIsNotWrittenAtAll)
{
    test::MessageBoxRecorder boxes(IDIGNORE);
    auto packet = std::make_unique<cPacket>();
    packet->Begin(1);
    const std::vector<uint8_t> filler(wire::PushLimit - 10 - wire::FrameHeaderSize, 0);
    packet->push(filler.data(), static_cast<int>(filler.size()));
    packet->push("0123456789");
    EXPECT_EQ(wire::PushLimit - 10, packet->GetSize()) << "not even the length byte";
    EXPECT_TRUE(packet->IsOverflowed());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_NE(std::wstring::npos, boxes.Boxes()[0].text.find(L"m_pIDX-m_pAll+len < MaxBufSize-32"));
    packet->Finish();
}

TEST(cPacket, TextFieldIsInBoundsOnlyWhileItEndsBeforeTheLimit)
{
    // The whole field (length byte, text, zero byte) must end below the limit, as for a raw push of
    // the same bytes. 10 bytes before the limit a 7-letter text (9 bytes) fits and an 8-letter one
    // (10 bytes, ending exactly at the limit) does not.
    const struct
    {
        const char* text;
        bool fits;
    } cases[] = {{"1234567", true}, {"12345678", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::MessageBoxRecorder boxes(IDIGNORE);
        auto packet = std::make_unique<cPacket>();
        packet->Begin(1);
        const std::vector<uint8_t> filler(wire::PushLimit - 10 - wire::FrameHeaderSize, 0);
        packet->push(filler.data(), static_cast<int>(filler.size()));
        packet->push(c.text);
        const int field = static_cast<int>(std::strlen(c.text)) + 2;
        EXPECT_EQ(wire::PushLimit - 10 + (c.fits ? field : 0), packet->GetSize());
        EXPECT_EQ(!c.fits, packet->IsOverflowed());
        EXPECT_EQ(c.fits ? 0u : 1u, boxes.Count());
        packet->Finish();
    }
}

TEST(cPacket, BeginFinishHoldsTheLockAgainstAnotherBuilder)
{
    cPacket packet;
    packet.Begin(1);
    struct Args
    {
        cPacket* packet;
        LONG entered;
    } args{&packet, 0};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* a = static_cast<Args*>(p);
            a->packet->Begin(2);
            InterlockedExchange(&a->entered, 1);
            a->packet->Finish();
            return 0;
        },
        &args, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(thread, 50)) << "the second Begin waits for Finish";
    EXPECT_EQ(0, InterlockedCompareExchange(&args.entered, 0, 0));
    packet.Finish();
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    CloseHandle(thread);
    EXPECT_EQ(2, packet.GetType());
}
