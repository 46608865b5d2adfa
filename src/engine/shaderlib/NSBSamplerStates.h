#pragma once
// The engine's numbering of sampler states in binary shaders (0 AddressU to 12 DMapOffset, stored in
// state entries and files), their print names, and the Direct3D 9 value of each. The index itself
// goes to the renderer's texture stage unchanged: the renderer maps it to its Direct3D state.

#include <cstdint>

class NSBSamplerStates {
public:
    static constexpr uint32_t STATE_COUNT = 13;
    static constexpr uint32_t ADDRESS_U = 0;
    static constexpr uint32_t ADDRESS_V = 1;
    static constexpr uint32_t ADDRESS_W = 2;
    static constexpr uint32_t MAG_FILTER = 4;
    static constexpr uint32_t MIN_FILTER = 5;
    static constexpr uint32_t MIP_FILTER = 6;
    // What a use-map-value entry passes: the value comes from the texture's own settings.
    static constexpr uint32_t MAP_VALUE = 0x7FFFFFFF;

    static const char* GetStateName(uint32_t state);  // null beyond the table

    // --- Direct3D 9 ---
    // The Direct3D 9 value of an engine value of that sampler state; false when it has none.
    static bool ToD3D9Value(uint32_t state, uint32_t value, uint32_t& d3dValue);
};
