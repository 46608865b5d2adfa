// The DXGI bit counts and the vertex-element format and size tables.
#include "engine/d3d10/NiD3D10VertexDescription.h"

#include <gtest/gtest.h>

#include <cstdint>

// Pins the format lookups to literal values: bits per DXGI format number, and byte size and DXGI
// format per vertex element type.
TEST(NiD3D10FormatTables, DXGIFormatBitsFollowTheFormatRanges)
{
    const struct
    {
        uint32_t format;
        uint32_t bits;
    } cases[] = {
        {0, 0xFFFFFFFF}, {89, 0xFFFFFFFF}, {71, 0}, {1, 128}, {4, 128}, {5, 96}, {22, 64}, {23, 32},
        {59, 16},        {65, 8},          {66, 1}, {67, 32}, {69, 16}, {84, 0}, {85, 16}, {87, 32},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDXGIFormatBits(c.format), c.bits) << "format " << c.format;
    }
}

TEST(NiD3D10FormatTables, ElementSizesAreTheFormatBitsOverEight)
{
    // A size is the format's bit count divided by 8 in integers. Type 17 has the unknown format 0,
    // whose count is 0xFFFFFFFF, so its size comes out as 0x1FFFFFFF and not 0.
    const struct
    {
        uint32_t type;
        uint32_t size;
    } cases[] = {{4, 4}, {2, 12}, {3, 16}, {7, 8}, {17, 0x1FFFFFFF}, {18, 0}, {1000, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(NiD3D10VertexDescription::GetElementSize(c.type), c.size) << "type " << c.type;
    }
}

TEST(NiD3D10FormatTables, SignedTenBitNormalsTakeTheUnsignedFormat)
{
    EXPECT_EQ(NiD3D10VertexDescription::GetElementFormat(14), DXGI_FORMAT_R10G10B10A2_UNORM);
    // The number is checked beside the name because GetDXGIFormatBits takes plain format numbers.
    EXPECT_EQ(static_cast<int>(NiD3D10VertexDescription::GetElementFormat(14)), 24);
    EXPECT_EQ(NiD3D10VertexDescription::GetElementFormat(17), DXGI_FORMAT_UNKNOWN);
}
