#include "engine/d3d10/NiD3D10VertexDescription.h"

#include <iterator>

namespace {

// The bits of format ranges, in ascending order of their last format.
struct FormatBits {
    uint32_t last;
    uint32_t bits;
};
constexpr FormatBits kFormatBits[] = {
    {4, 128}, {8, 96},  {22, 64}, {47, 32}, {59, 16}, {65, 8}, {66, 1},
    {67, 32}, {69, 16}, {84, 0},  {86, 16}, {88, 32},
};

constexpr DXGI_FORMAT kElementFormats[] = {
    DXGI_FORMAT_R32_FLOAT,          DXGI_FORMAT_R32G32_FLOAT,       DXGI_FORMAT_R32G32B32_FLOAT,
    DXGI_FORMAT_R32G32B32A32_FLOAT, DXGI_FORMAT_R8G8B8A8_UNORM,     DXGI_FORMAT_R8G8B8A8_UINT,
    DXGI_FORMAT_R16G16_SINT,        DXGI_FORMAT_R16G16B16A16_SINT,  DXGI_FORMAT_R8G8B8A8_UNORM,
    DXGI_FORMAT_R16G16_SNORM,       DXGI_FORMAT_R16G16B16A16_SNORM, DXGI_FORMAT_R16G16_UNORM,
    DXGI_FORMAT_R16G16B16A16_UNORM, DXGI_FORMAT_R10G10B10A2_UINT,   DXGI_FORMAT_R10G10B10A2_UNORM,
    DXGI_FORMAT_R16G16_FLOAT,       DXGI_FORMAT_R16G16B16A16_FLOAT, DXGI_FORMAT_UNKNOWN,
};
static_assert(std::size(kElementFormats) == NiD3D10VertexDescription::ELEMENT_TYPE_COUNT);

DXGI_FORMAT s_aeFormats[NiD3D10VertexDescription::ELEMENT_TYPE_COUNT] = {};
uint32_t s_auiSizes[NiD3D10VertexDescription::ELEMENT_TYPE_COUNT] = {};

} // namespace

uint32_t GetDXGIFormatBits(uint32_t format)
{
    if (format < 1) {
        return 0xFFFFFFFF;
    }
    for (const FormatBits& range : kFormatBits) {
        if (format <= range.last) {
            return range.bits;
        }
    }
    return 0xFFFFFFFF;
}

void NiD3D10VertexDescription::BuildFormatTables()
{
    for (uint32_t type = 0; type < ELEMENT_TYPE_COUNT; ++type) {
        s_aeFormats[type] = kElementFormats[type];
    }
    for (uint32_t type = 0; type < ELEMENT_TYPE_COUNT; ++type) {
        s_auiSizes[type] = GetDXGIFormatBits(s_aeFormats[type]) >> 3;
    }
}

DXGI_FORMAT NiD3D10VertexDescription::GetElementFormat(uint32_t type)
{
    return type < ELEMENT_TYPE_COUNT ? s_aeFormats[type] : DXGI_FORMAT_UNKNOWN;
}

uint32_t NiD3D10VertexDescription::GetElementSize(uint32_t type)
{
    return type < ELEMENT_TYPE_COUNT ? s_auiSizes[type] : 0;
}
