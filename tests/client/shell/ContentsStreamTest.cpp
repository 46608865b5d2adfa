/*
 * Pins down the byte layout of ContentsStream and what a read does when too few bytes are left.
 * Values are appended at a write position and taken from a separate read position, so they come
 * back in the order they were written. A failed read must leave its output alone, which the tests
 * check by filling the output with a known value first.
 */
#include "client/shell/event/ContentsStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ContentsStream, AnIntAndAThreeCharacterTextTake14BytesAndReadBack)
{
    ContentsStream stream;
    EXPECT_TRUE(stream.IsEnd()) << "a new stream has no bytes";
    stream.WriteInt(-2);
    stream.WriteWString(L"abc");
    ASSERT_EQ(14u, stream.GetWritePos());
    EXPECT_EQ(14u, stream.GetSize());
    // Little-endian: -2 is FE FF FF FF, then the count 3 in characters, not bytes, then two bytes
    // for each character: 4 + 4 + 6 = 14.
    const uint8_t expected[14] = {0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0};
    EXPECT_EQ(0, std::memcmp(expected, stream.GetData(), sizeof(expected)));

    int32_t value = 0;
    std::wstring text;
    stream.ReadInt(value);
    EXPECT_FALSE(stream.IsEnd());
    EXPECT_TRUE(stream.ReadWString(text));
    EXPECT_EQ(-2, value);
    EXPECT_EQ(L"abc", text);
    EXPECT_TRUE(stream.IsEnd());
}

TEST(ContentsStream, ACountLongerThanTheRestFailsWithTheReadPositionAfterTheCount)
{
    struct Case
    {
        const char* name;
        uint32_t count;
    };
    // The rest is 10 bytes, or 5 units, so 6 is just too many. Doubled in 32 bits, 0x80000000
    // becomes 0, and a check on that product would let it pass.
    const Case cases[] = {
        {"one unit more than the rest holds", 6},
        {"a count whose byte size wraps 32 bits", 0x80000000u},
        {"the largest count", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        ContentsStream stream;
        stream.WriteInt(static_cast<int32_t>(c.count));
        stream.WriteWString(L"xyz"); // 10 more bytes, fewer than the count says
        std::wstring text = L"kept";
        EXPECT_FALSE(stream.ReadWString(text)) << c.name;
        EXPECT_EQ(L"kept", text) << c.name << ": no resize, no allocation";
        EXPECT_EQ(4u, stream.GetReadPos()) << c.name;
    }

    // Here the count itself cannot be read, so the position stays at 0 instead of moving past it.
    ContentsStream shortStream;
    shortStream.WriteByte(1);
    shortStream.WriteByte(2);
    shortStream.WriteByte(3);
    std::wstring text = L"kept";
    EXPECT_FALSE(shortStream.ReadWString(text)) << "3 bytes cannot hold a count";
    EXPECT_EQ(0u, shortStream.GetReadPos());
}

TEST(ContentsStream, ReadIntWithThreeBytesLeftLeavesItsOutput)
{
    ContentsStream stream;
    stream.WriteInt(11);
    stream.WriteByte(1);
    stream.WriteByte(2);
    stream.WriteByte(3);
    int32_t value = 0;
    stream.ReadInt(value);
    EXPECT_EQ(11, value);
    // A value other than 11, so an untouched output can be told from a repeated read.
    value = 99;
    stream.ReadInt(value);
    EXPECT_EQ(99, value);
    EXPECT_EQ(4u, stream.GetReadPos());
    EXPECT_FALSE(stream.IsEnd());
}

TEST(ContentsStream, ReadPositionClearAndRelease)
{
    ContentsStream stream;
    stream.WriteInt(1);
    stream.WriteInt(2);
    stream.SetReadPos(100);
    EXPECT_EQ(8u, stream.GetReadPos()) << "at most the buffer's size";
    EXPECT_TRUE(stream.IsEnd());
    stream.SetReadPos(4);
    int32_t value = 0;
    stream.ReadInt(value);
    EXPECT_EQ(2, value);

    stream.Clear();
    EXPECT_EQ(0u, stream.GetReadPos());
    EXPECT_EQ(0u, stream.GetWritePos());
    EXPECT_TRUE(stream.IsEnd());

    // Writing after Release grows the buffer again instead of writing into freed memory.
    stream.WriteInt(5);
    stream.Release();
    EXPECT_EQ(0u, stream.GetFreeSize());
    // Lands at offset 4, because Release keeps the write position; hence the size of 8 and the
    // read from 4.
    stream.WriteInt(6);
    ASSERT_EQ(8u, stream.GetSize());
    stream.SetReadPos(4);
    stream.ReadInt(value);
    EXPECT_EQ(6, value);
}

TEST(ContentsStream, AnEmptyTextIsItsCountAlone)
{
    ContentsStream stream;
    stream.WriteWString(L"");
    EXPECT_EQ(4u, stream.GetWritePos());
    std::wstring text = L"old";
    EXPECT_TRUE(stream.ReadWString(text));
    EXPECT_EQ(L"", text);
    EXPECT_TRUE(stream.IsEnd());
}

TEST(ContentsStream, AFloatTakesFourBytesAndAShortRestLeavesItsOutput)
{
    ContentsStream stream;
    stream.WriteFloat(12.7f);
    ASSERT_EQ(4u, stream.GetWritePos());
    float value = 0.0f;
    EXPECT_TRUE(stream.ReadFloat(value));
    EXPECT_FLOAT_EQ(12.7f, value);
    EXPECT_FALSE(stream.ReadFloat(value)) << "nothing left";
    EXPECT_FLOAT_EQ(12.7f, value);

    ContentsStream shortStream;
    // Two bytes, half of what a float needs.
    shortStream.WriteShort(7);
    value = -1.0f;
    EXPECT_FALSE(shortStream.ReadFloat(value));
    EXPECT_FLOAT_EQ(-1.0f, value);
}

} // namespace
