#pragma once
// The engine's numbering of texture-stage states in binary shaders (0 ColorOp to 16
// TextureTransformFlags, stored in state entries and files), their print names, and the Direct3D 9
// texture-stage state and value of each.
//
// Values of the argument states keep a source selector in their low 28 bits (SELECTOR_*) and two
// modifiers in the top bits; texture-coordinate indices keep a generation mode in their top four.

#include <cstdint>

class NSBStageStates {
public:
    static constexpr uint32_t STATE_COUNT = 17;

    // Argument sources (low 28 bits of an argument value).
    static constexpr uint32_t SELECTOR_CURRENT = 0;
    static constexpr uint32_t SELECTOR_DIFFUSE = 1;
    static constexpr uint32_t SELECTOR_SELECTMASK = 2;
    static constexpr uint32_t SELECTOR_SPECULAR = 3;
    static constexpr uint32_t SELECTOR_TEMP = 4;
    static constexpr uint32_t SELECTOR_TEXTURE = 5;
    static constexpr uint32_t SELECTOR_TFACTOR = 6;
    static constexpr uint32_t ARG_ALPHAREPLICATE = 0x40000000;
    static constexpr uint32_t ARG_COMPLEMENT = 0x80000000;
    static constexpr uint32_t ARG_INVALID = 0x7FFFFFFF;
    // Texture-coordinate generation modes (top four bits of a coordinate index).
    static constexpr uint32_t TCI_CAMERASPACENORMAL = 0x10000000;
    static constexpr uint32_t TCI_CAMERASPACEPOSITION = 0x20000000;
    static constexpr uint32_t TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000000;
    static constexpr uint32_t TCI_SPHEREMAP = 0x40000000;
    // Texture-transform flags: a count 0-4 and the projected bit.
    static constexpr uint32_t TTFF_PROJECTED = 0x100;

    static const char* GetStateName(uint32_t state);  // null beyond the table

    // --- Direct3D 9 ---
    // The Direct3D 9 texture-stage state and value of an engine state and value; false when either
    // has none (the entry is then skipped).
    static bool ToD3D9(uint32_t state, uint32_t value, uint32_t& d3dState, uint32_t& d3dValue);
};
