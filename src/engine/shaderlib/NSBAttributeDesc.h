#pragma once
// One attribute of a binary shader: a named, typed value with an optional range, as the shader
// description declares it. It is the engine's shader attribute record (NiShaderAttributeInfo: value
// storage, typed reads and writes, ranges, the hidden flag) under the binary shader's own name.

#include "engine/main/object/NiPointer.h"
#include "engine/main/render/NiShaderAttributeInfo.h"

#include <cstdint>

class NSBStream;

class NSBAttributeDesc : public NiShaderAttributeInfo {
public:
    NSBAttributeDesc() = default;

    // The four floats of a point4 or colour value; false for any other type.
    bool GetPoint4OrColor(float value[4]) const;

    // Bytes per array element of an element type: float 4, point2 8, point3 12, point4 16,
    // matrix3 36, matrix4 64, and 32 and 48 for the text format's types 12 and 13; 0 otherwise.
    static uint32_t GetArrayElementSize(uint32_t elementType);

    // --- binary shader files ---
    // Name, description (texts), flags, type (u32), then the value by type: bool u32; string text
    // (ranged: u32 maximum); unsigned int u32, float f32, point2/3/4 and colour 2/3/4/4 f32 (ranged:
    // the minimum, then the maximum, alike); matrix3 9 f32 row by row; matrix4 16 f32; texture u32
    // slot and the default texture name (text); array u32 count C, element type T, element size S,
    // then C x (S / 4) f32 (ranged: as many f32 of maximum, then of minimum). Other types carry no
    // value. An array whose element type is not float or point2 to point4 fails both ways.
    bool SaveBinary(NSBStream& stream) const;
    bool LoadBinary(NSBStream& stream);

private:
    bool SaveValue(NSBStream& stream) const;
    bool SaveArray(NSBStream& stream) const;
    bool LoadValue(NSBStream& stream, uint32_t type, bool ranged);
    bool LoadArray(NSBStream& stream, bool ranged);
};

using NSBAttributeDescPtr = NiPointer<NSBAttributeDesc>;
