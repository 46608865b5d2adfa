#pragma once
// One attribute of a binary shader: a named, typed value with an optional range, as the shader
// description declares it. It is the engine's shader attribute record (NiShaderAttributeInfo: value
// storage, typed reads and writes, ranges, the hidden flag) under the binary shader's own name.

#include "engine/main/NiPointer.h"
#include "engine/main/NiShaderAttributeInfo.h"

#include <cstdint>

class NSBAttributeDesc : public NiShaderAttributeInfo {
public:
    NSBAttributeDesc() = default;

    // The four floats of a point4 or colour value; false for any other type.
    bool GetPoint4OrColor(float value[4]) const;

    // Bytes per array element of an element type: float 4, point2 8, point3 12, point4 16,
    // matrix3 36, matrix4 64, and 32 and 48 for the text format's types 12 and 13; 0 otherwise.
    static uint32_t GetArrayElementSize(uint32_t elementType);
};

using NSBAttributeDescPtr = NiPointer<NSBAttributeDesc>;
