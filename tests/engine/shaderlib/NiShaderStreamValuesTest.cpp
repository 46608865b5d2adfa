// Arrays of 32-bit values through an engine byte stream, in both byte orders.
#include "engine/shaderlib/NiShaderStreamValues.h"

#include "engine/main/object/NiMemoryByteStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

// Sends 32-bit arrays through a memory stream with and without byte swapping, then tries a count
// too large to express in bytes. Both functions return bytes moved, not values, and the stream
// position advances by the same amount. Reader and writer need the same swap setting for the
// values to come back.
TEST(NiShaderStreamValues, WritesAndReadsBlocksOfFourByteValues)
{
    const uint32_t values[3] = {0x01020304u, 0xA0B0C0D0u, 7u};
    for (bool swap : {false, true}) {
        NiMemoryByteStream out;
        out.SetEndianSwap(swap);
        EXPECT_EQ(NiStreamWrite32BitValues(out, values, 3), 12u);
        EXPECT_EQ(out.GetPosition(), 12u) << "the position counts what was moved";
        ASSERT_EQ(out.GetEnd(), 12u);
        const auto* bytes = reinterpret_cast<const uint8_t*>(out.GetBuffer());
        // The value 0x01020304 lies in memory as 4, 3, 2, 1 on a little-endian machine, so the
        // unswapped expectation holds only there.
        const std::vector<uint8_t> first(bytes, bytes + 4);
        EXPECT_EQ(first, swap ? (std::vector<uint8_t>{1, 2, 3, 4}) : (std::vector<uint8_t>{4, 3, 2, 1}))
            << (swap ? "each value reversed" : "as in memory");

        NiMemoryByteStream in(out.GetBuffer(), out.GetEnd());
        in.SetEndianSwap(swap);
        uint32_t read[3] = {};
        EXPECT_EQ(NiStreamRead32BitValues(in, read, 3), 12u);
        EXPECT_EQ(in.GetPosition(), 12u);
        EXPECT_EQ(std::memcmp(read, values, sizeof(values)), 0);

        uint32_t more[2] = {};
        EXPECT_EQ(NiStreamRead32BitValues(in, more, 2), 0u) << "nothing left";
        EXPECT_EQ(in.GetPosition(), 12u);
    }
}

TEST(NiShaderStreamValues, ACountWhoseByteSizeOverflowsMovesNothing)
{
    const uint8_t block[8] = {};
    NiMemoryByteStream in(block, sizeof(block));
    uint32_t value = 0;
    // With a 32-bit unsigned int the count is 0x40000000, and four times that is 2^32, which wraps
    // to 0.
    EXPECT_EQ(NiStreamRead32BitValues(in, &value, UINT_MAX / 4 + 1), 0u);
    EXPECT_EQ(in.GetPosition(), 0u);
    NiMemoryByteStream out;
    EXPECT_EQ(NiStreamWrite32BitValues(out, &value, UINT_MAX / 4 + 1), 0u);
    EXPECT_EQ(out.GetEnd(), 0u);
}
