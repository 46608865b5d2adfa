#pragma once
// Tells one render pass which light its program starts at: when the material spreads a geometry's
// lights over several passes, each pass gets one record per light type with the index of the first
// light of that type it uses.

#include "engine/system/NiMemObject.h"

#include <cstdint>

struct NiShaderObjectOffset : public NiMemObject {
    static constexpr uint32_t PROGRAM_VERTEX = 0;
    static constexpr uint32_t PROGRAM_PIXEL = 1;
    static constexpr uint32_t PROGRAM_NONE = 3;

    uint32_t m_uiProgramType = PROGRAM_NONE;  // the program whose constants use the lights
    uint32_t m_uiObjectType = 0;              // effect type of the lights: 2 point, 3 directional, 4 spot
    uint32_t m_uiOffset = 0;                  // index of the first light of that type in this pass
};
