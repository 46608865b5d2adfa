// NSBSamplerStates: the Direct3D 9 value of each engine sampler value.
#include "engine/shaderlib/NSBSamplerStates.h"

#include <d3d9.h>

#include <iterator>

namespace {

// Engine address mode -> D3DTADDRESS_ (wrap, mirror, clamp, border, mirror once).
constexpr uint32_t kAddressModes[] = {
    D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER, D3DTADDRESS_MIRRORONCE,
};
// Engine filter -> D3DTEXF_ (none, point, linear, anisotropic, pyramidal quad, gaussian quad).
constexpr uint32_t kFilters[] = {
    D3DTEXF_NONE, D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC, D3DTEXF_PYRAMIDALQUAD, D3DTEXF_GAUSSIANQUAD,
};

bool FromTable(const uint32_t* table, size_t count, uint32_t value, uint32_t& d3dValue)
{
    if (value >= count) {
        return false;
    }
    d3dValue = table[value];
    return true;
}

} // namespace

bool NSBSamplerStates::ToD3D9Value(uint32_t state, uint32_t value, uint32_t& d3dValue)
{
    switch (state) {
    case ADDRESS_U: case ADDRESS_V: case ADDRESS_W:
        return FromTable(kAddressModes, std::size(kAddressModes), value, d3dValue);
    case MAG_FILTER: case MIN_FILTER: case MIP_FILTER:
        return FromTable(kFilters, std::size(kFilters), value, d3dValue);
    default:
        if (state >= STATE_COUNT) {
            return false;
        }
        d3dValue = value;
        return true;
    }
}
