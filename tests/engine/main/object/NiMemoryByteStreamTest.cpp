// The memory byte stream: reading a caller's block, growing when written, detaching, seeking.
#include "engine/main/object/NiMemoryByteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Exercises one byte stream class over two kinds of storage: a block lent by the caller, which can
// only be read, and a block the stream owns, which grows as data is written. Reads and writes move
// one shared position, so a test that reads back its own bytes must seek back first. Transfers
// report how many bytes moved, and a short or zero count is the only sign of the end of data or a
// refusal.
TEST(NiMemoryByteStream, ReadsCutAtTheEndOfTheCallersBlockAndWritesAreRefused)
{
    const char block[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    NiMemoryByteStream stream(block, sizeof(block));
    char out[8] = {};
    EXPECT_EQ(stream.ReadBytes(out, 4), 4u);
    EXPECT_EQ(stream.ReadBytes(out, 4), 2u);
    EXPECT_EQ(std::memcmp(out, "ef", 2), 0);
    EXPECT_EQ(stream.ReadBytes(out, 4), 0u);
    EXPECT_EQ(stream.WriteBytes("x", 1), 0u);
    EXPECT_EQ(stream.GetPosition(), 6u);
}

TEST(NiMemoryByteStream, GrowsByTheGrowthRule)
{
    struct Case {
        uint32_t capacity, needed, free, expected;
    };
    const uint32_t mib = 1u << 20;
    // In the first row 100 - 24 = 76 bytes are missing, less than a doubling adds, so 1024 becomes
    // 2048. In the second 5000 - 1024 = 3976 are missing, more than a doubling adds, giving 1024 +
    // 3976 = 5000. The third row shows a step of 32 MiB.
    const Case cases[] = {
        {1024, 100, 24, 2048},                  // doubles
        {1024, 5000, 1024, 5000},               // exactly what is missing
        {64 * mib, 1, 0, 96 * mib},             // a doubling of more than one step is cut to one step
        {64 * mib, 40 * mib, 0, 128 * mib},     // the missing room is a step or more: no cut
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NiMemoryByteStream::DefaultGrowth(c.capacity, c.needed, c.free), c.expected)
            << c.capacity << " " << c.needed << " " << c.free;
    }

    NiMemoryByteStream stream;
    std::vector<char> bytes(5000, 'z');
    stream.WriteBytes(bytes.data(), 1000);
    // The first write leaves 24 of 1024 bytes free, so this one repeats the first row of the table
    // through the real write path.
    stream.WriteBytes(bytes.data(), 100);
    EXPECT_EQ(stream.GetCapacity(), 2048u);
    NiMemoryByteStream big;
    big.WriteBytes(bytes.data(), 5000);
    EXPECT_EQ(big.GetCapacity(), 5000u);
    EXPECT_EQ(big.GetEnd(), 5000u);
}

TEST(NiMemoryByteStream, ASeekPastTheDataNeverReadsBeyondIt)
{
    NiMemoryByteStream stream;
    stream.WriteBytes("0123456789", 10);
    stream.SeekRelative(500);  // inside the 1024-byte capacity, past the 10 written bytes
    char out[4] = {};
    EXPECT_EQ(stream.ReadBytes(out, 4), 0u);
    stream.SeekRelative(-600);  // negative result: refused
    EXPECT_EQ(stream.GetBufferPosition(), 510u);
    stream.SeekRelative(1024 - 510);  // exactly the capacity: refused
    EXPECT_EQ(stream.GetBufferPosition(), 510u);
    stream.SeekRelative(-510);
    EXPECT_EQ(stream.ReadBytes(out, 4), 4u);
    EXPECT_EQ(std::memcmp(out, "0123", 4), 0);
}

TEST(NiMemoryByteStream, DetachHandsTheBlockToTheCaller)
{
    char* block = nullptr;
    {
        NiMemoryByteStream stream;
        stream.WriteBytes("abc", 3);
        // The inner scope destroys the stream before the block is read, so the later compare
        // relies on Detach having ended the stream's ownership.
        block = stream.Detach();
        EXPECT_EQ(stream.WriteBytes("d", 1), 0u) << "a detached stream no longer owns a block";
    }
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "abc", 3), 0);
    NiMemFree(block);
}

TEST(NiMemoryByteStream, SwappedTransfersReverseEachElement)
{
    NiMemoryByteStream stream;
    stream.SetEndianSwap(true);
    const uint32_t value = 0x11223344;
    const unsigned int sizes[1] = {4};
    stream.WriteElements(&value, 4, sizes, 1);
    // On a little-endian machine the unswapped first byte would be 0x44.
    EXPECT_EQ(static_cast<uint8_t>(stream.GetBuffer()[0]), 0x11);
    stream.SeekRelative(-4);
    uint32_t back = 0;
    stream.ReadElements(&back, 4, sizes, 1);
    EXPECT_EQ(back, value);
}
