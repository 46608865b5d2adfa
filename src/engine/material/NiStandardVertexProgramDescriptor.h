#pragma once
// The key of one generated vertex program of the standard material: how it transforms and skins,
// which world-space values it hands to the pixel program, the per-vertex lights and fog, and where
// each texture-coordinate output comes from. The standard material fills it per pass; the field
// names are those of the text dump. Key bits 95-127 are unused.
//
// Texture-coordinate output k (0-11) is one four-bit group at key bit 28 + 4k: the source set in the
// low three bits ("UVSETkk"), "transformed by a texture matrix" in the top one ("UVSETkkTEXOUTPUT").

#include "engine/main/render/NiMaterialDescriptor.h"

#include <cstdint>

class NiTextString;

class NiStandardVertexProgramDescriptor : public NiMaterialDescriptor {
public:
    static constexpr BitField TRANSFORM{0, 0, 2};
    static constexpr BitField OUTPUTWORLDPOS{0, 2, 1};
    static constexpr BitField OUTPUTWORLDNBT{0, 3, 1};
    static constexpr BitField OUTPUTWORLDVIEW{0, 4, 1};
    static constexpr BitField OUTPUTTANGENTVIEW{0, 5, 1};
    static constexpr BitField NORMAL{0, 6, 2};
    static constexpr BitField SPECULAR{0, 8, 1};
    static constexpr BitField FOGTYPE{0, 9, 2};
    static constexpr BitField ENVMAPTYPE{0, 11, 3};
    static constexpr BitField PROJLIGHTMAPCOUNT{0, 14, 2};
    static constexpr BitField PROJLIGHTMAPTYPES{0, 16, 3};
    static constexpr BitField PROJSHADOWMAPCOUNT{0, 19, 2};
    static constexpr BitField PROJSHADOWMAPTYPES{0, 21, 3};
    static constexpr BitField OUTPUTUVCOUNT{0, 24, 4};
    // UVSET00 ... UVSET11TEXOUTPUT: word 0 bit 28 to word 2 bit 11; see Set/GetOutputUV.
    static constexpr BitField POINTLIGHTCOUNT{2, 12, 4};
    static constexpr BitField SPOTLIGHTCOUNT{2, 16, 4};
    static constexpr BitField DIRLIGHTCOUNT{2, 20, 4};
    static constexpr BitField VERTEXCOLORS{2, 24, 1};
    static constexpr BitField VERTEXLIGHTSONLY{2, 25, 1};
    static constexpr BitField AMBDIFFEMISSIVE{2, 26, 2};
    static constexpr BitField LIGHTINGMODE{2, 28, 2};
    static constexpr BitField APPLYMODE{2, 30, 1};

    static constexpr uint32_t UV_OUTPUT_COUNT = 12;

    NiStandardVertexProgramDescriptor();  // kind "NiStandardVertexProgramDescriptor", all words 0

    // A new text with one "NAME = value" line per field, words 0 to 2, each word's fields in
    // ascending bit order ("TRANSFORM = 0" ... "APPLYMODE = 0"); no final line break.
    void ToString(NiTextString& out) const;

    // Output 0-11 takes texture-coordinate set `set` (0-7; cut to three bits), transformed or not.
    // Another index changes nothing.
    void SetOutputUV(uint32_t output, uint32_t set, bool transformed);
    // Output 0-11's set and flag; another index leaves both untouched.
    void GetOutputUV(uint32_t output, uint32_t& set, bool& transformed) const;
};
