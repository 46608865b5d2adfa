#pragma once
// Vertex elements for Direct3D 10 input layouts. The shader declaration numbers its element types
// like Direct3D 9's declaration types (0 FLOAT1 to 16 FLOAT16_4, 17 UNUSED); start-up fills two
// tables indexed by that number: the DXGI format of the input element and its byte size (the
// format's bits / 8). DEC3N takes the unsigned normalised 10:10:10:2 format (DXGI has no signed one).
// The class grows into the full vertex description with the geometry code.

#include <dxgi.h>

#include <cstdint>

// Bits per element of a DXGI format; 0 for the block-compressed ones, 0xFFFFFFFF below 1 and
// above 88.
uint32_t GetDXGIFormatBits(uint32_t format);

class NiD3D10VertexDescription {
public:
    static constexpr uint32_t ELEMENT_TYPE_COUNT = 18;

    static void BuildFormatTables();
    // DXGI_FORMAT_UNKNOWN and 0 for types of 18 and above (UNUSED, 17, has the size 0x1FFFFFFF).
    static DXGI_FORMAT GetElementFormat(uint32_t type);
    static uint32_t GetElementSize(uint32_t type);
};
