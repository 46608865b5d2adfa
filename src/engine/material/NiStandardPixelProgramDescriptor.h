#pragma once
// The key of one generated pixel program of the standard material: which maps it samples and with
// which texture-coordinate sets, the per-pixel lights and how it combines them. The standard
// material fills it from its material descriptor, per pass; the field names are those of the text
// dump. Key bits 125-127 are unused.

#include "engine/main/render/NiMaterialDescriptor.h"

#include <cstdint>

class NiTextString;

class NiStandardPixelProgramDescriptor : public NiMaterialDescriptor {
public:
    static constexpr BitField APPLYMODE{0, 0, 1};
    static constexpr BitField WORLDPOSITION{0, 1, 1};
    static constexpr BitField WORLDNORMAL{0, 2, 1};
    static constexpr BitField WORLDNBT{0, 3, 1};
    static constexpr BitField WORLDVIEW{0, 4, 1};
    static constexpr BitField NORMALMAPTYPE{0, 5, 2};
    static constexpr BitField PARALLAXMAPCOUNT{0, 7, 1};
    static constexpr BitField BASEMAPCOUNT{0, 8, 1};
    static constexpr BitField NORMALMAPCOUNT{0, 9, 1};
    static constexpr BitField DARKMAPCOUNT{0, 10, 1};
    static constexpr BitField DETAILMAPCOUNT{0, 11, 1};
    static constexpr BitField BUMPMAPCOUNT{0, 12, 1};
    static constexpr BitField GLOSSMAPCOUNT{0, 13, 1};
    static constexpr BitField GLOWMAPCOUNT{0, 14, 1};
    static constexpr BitField CUSTOMMAP00COUNT{0, 15, 1};
    static constexpr BitField CUSTOMMAP01COUNT{0, 16, 1};
    static constexpr BitField CUSTOMMAP02COUNT{0, 17, 1};
    static constexpr BitField CUSTOMMAP03COUNT{0, 18, 1};
    static constexpr BitField CUSTOMMAP04COUNT{0, 19, 1};
    static constexpr BitField DECALMAPCOUNT{0, 20, 3};
    static constexpr BitField FOGENABLED{0, 23, 1};
    static constexpr BitField ENVMAPTYPE{0, 24, 3};
    static constexpr BitField PROJLIGHTMAPCOUNT{0, 27, 2};
    static constexpr BitField PROJLIGHTMAPTYPES{0, 29, 3};
    static constexpr BitField PROJLIGHTMAPCLIPPED{1, 0, 3};
    static constexpr BitField PROJSHADOWMAPCOUNT{1, 3, 2};
    static constexpr BitField PROJSHADOWMAPTYPES{1, 5, 3};
    static constexpr BitField PROJSHADOWMAPCLIPPED{1, 8, 3};
    static constexpr BitField PERVERTEXLIGHTING{1, 11, 1};
    // UVSETFORMAP00-11: the texture-coordinate set of map 0-11, four bits each from key bit 44
    // (word 1 bit 12); see Get/SetMapTexCoordSet.
    static constexpr BitField POINTLIGHTCOUNT{2, 28, 4};
    static constexpr BitField SPOTLIGHTCOUNT{3, 0, 4};
    static constexpr BitField DIRLIGHTCOUNT{3, 4, 4};
    static constexpr BitField SHADOWMAPFORLIGHT{3, 8, 8};
    static constexpr BitField SPECULAR{3, 16, 1};
    static constexpr BitField AMBDIFFEMISSIVE{3, 17, 2};
    static constexpr BitField LIGHTINGMODE{3, 19, 2};
    static constexpr BitField APPLYAMBIENT{3, 21, 1};
    static constexpr BitField BASEMAPALPHAONLY{3, 22, 1};
    static constexpr BitField APPLYEMISSIVE{3, 23, 1};
    static constexpr BitField SHADOWTECHNIQUE{3, 24, 4};
    static constexpr BitField ALPHATEST{3, 28, 1};

    static constexpr uint32_t MAP_COUNT = 12;  // maps with a texture-coordinate set field

    NiStandardPixelProgramDescriptor();  // kind "NiStandardPixelProgramDescriptor", all words 0

    // A new text with one "NAME = value" line per field, word 0 to word 3, each word's fields in
    // ascending bit order ("APPLYMODE = 0" ... "ALPHATEST = 0"); no final line break. Generated
    // programs carry it in their header comment.
    void ToString(NiTextString& out) const;

    // The set of map 0-11 (its whole four bits); -1 for another index.
    int32_t GetMapTexCoordSet(uint32_t map) const;
    void SetMapTexCoordSet(uint32_t map, uint32_t set);  // another index changes nothing

    // Maps in use: the decal count plus the one-bit counts (parallax ... glow, custom 0-4).
    uint32_t GetTextureMapCount() const;
    // One more than the largest set among maps 0 to GetTextureMapCount() - 1; 0 without maps. The
    // pixel program has that many texture-coordinate inputs.
    uint32_t GetTexCoordInputCount() const;
};
