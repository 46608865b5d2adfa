#pragma once
// The state assignments of effect passes and sampler_state blocks, read into device states: which
// render, texture-stage or sampler state a name sets and the value its text gives. Names of states
// and values ignore letter case; values may also be written with their Direct3D prefix
// ("D3DBLEND_SRCALPHA"), as numbers, or as a parameter in angle brackets whose first value is read
// when the pass is applied.

#include <d3d9.h>

#include <cstdint>
#include <string>

namespace fx {

enum class FxStateKind : uint8_t { Render, Stage, Sampler, Texture };

struct FxState {
    FxStateKind kind = FxStateKind::Render;
    uint32_t index = 0;     // stage or sampler
    uint32_t type = 0;      // D3DRENDERSTATETYPE, D3DTEXTURESTAGESTATETYPE or D3DSAMPLERSTATETYPE
    bool isFloat = false;   // the value is a float's bits
    DWORD value = 0;
    std::string parameter;  // set: the value (or texture) comes from this parameter
};

// Reads "Name" or "Name[index]" = value of a pass. False, with the reason, for a state or value
// this layer does not know.
bool ReadPassState(const std::string& name, const std::string& value, FxState& state, std::string& error);
// Reads one assignment of a sampler_state block for `sampler`.
bool ReadSamplerState(const std::string& name, const std::string& value, uint32_t sampler, FxState& state,
                      std::string& error);

}  // namespace fx
