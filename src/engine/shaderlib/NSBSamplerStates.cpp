// NSBSamplerStates: the print names. The Direct3D 9 side is in NSBSamplerStates_d3d9.cpp.
#include "engine/shaderlib/NSBSamplerStates.h"

#include <iterator>

namespace {

// Position = engine index, stored in files: never reorder.
constexpr const char* kStateNames[] = {
    "AddressU", "AddressV", "AddressW", "BorderColor", "MagFilter", "MinFilter", "MipFilter",
    "MipMapLODBias", "MaxMipLevel", "MaxAnisotropy", "SRGBTexture", "ElementIndex", "DMapOffset",
};
static_assert(std::size(kStateNames) == NSBSamplerStates::STATE_COUNT);

} // namespace

const char* NSBSamplerStates::GetStateName(uint32_t state)
{
    return state < STATE_COUNT ? kStateNames[state] : nullptr;
}
