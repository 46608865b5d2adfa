// NSBStageStates: the print names. The Direct3D 9 side is in NSBStageStates_d3d9.cpp.
#include "engine/shaderlib/NSBStageStates.h"

#include <iterator>

namespace {

// Position = engine index, stored in files: never reorder.
constexpr const char* kStateNames[] = {
    "ColorOp", "ColorArg0", "ColorArg1", "ColorArg2", "AlphaOp", "AlphaArg0", "AlphaArg1", "AlphaArg2",
    "ResultArg", "BumpEnvMat00", "BumpEnvMat01", "BumpEnvMat10", "BumpEnvMat11", "BumpEnvLScale",
    "BumpEnvLOffset", "TexCoordIndex", "TextureTransformFlags",
};
static_assert(std::size(kStateNames) == NSBStageStates::STATE_COUNT);

} // namespace

const char* NSBStageStates::GetStateName(uint32_t state)
{
    return state < STATE_COUNT ? kStateNames[state] : nullptr;
}
