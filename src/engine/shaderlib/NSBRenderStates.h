#pragma once
// The engine's numbering of render states in binary shaders: the index stored in state entries and
// files (0 "ZENABLE" to 154 "DEPTHBIASCLAMP"), the names the shader-description text uses for the
// states and their values, and the Direct3D 9 render state and value of each.
//
// Indices 0-102 are Direct3D 9 render states; 103-154 belong to other platforms and have no
// Direct3D 9 state. Names compare ignoring case.

#include <cstdint>

class NSBRenderStates {
public:
    static constexpr uint32_t STATE_COUNT = 155;
    static constexpr uint32_t D3D9_STATE_COUNT = 103;     // indices below this one map to Direct3D 9
    static constexpr uint32_t UNSUPPORTED = 0x7FFFFFFE;   // a known name of no use here
    static constexpr uint32_t INVALID = 0x7FFFFFFF;       // null, empty or unknown

    // The index of a state name (either spelling where a state has two), UNSUPPORTED or INVALID.
    static uint32_t LookupState(const char* name);
    // The first name of an index; null beyond the table.
    static const char* GetStateName(uint32_t state);
    // The engine value of a value name of that state: true with `value` set; false when the name is
    // not a value name of the state (a null or empty name also sets `value` to 0). Some names are
    // known but give UNSUPPORTED as their value.
    static bool LookupValue(uint32_t state, const char* name, uint32_t& value);

    // --- Direct3D 9 ---
    // The Direct3D 9 render state of an index; false for 103 and above.
    static bool ToD3D9State(uint32_t state, uint32_t& d3dState);
    // The Direct3D 9 value of an engine value of that state; false when it has none.
    static bool ToD3D9Value(uint32_t state, uint32_t value, uint32_t& d3dValue);
};
