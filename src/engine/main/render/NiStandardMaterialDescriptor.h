#pragma once
// The key by which the standard material caches its shaders: an identifier and four 32-bit words of
// bit fields describing one geometry's render state (maps in use, lights, projections, texture
// coordinate slots). The material system fills it per geometry; this class holds the accessors
// those fills rely on.
//
// Words are numbered 0-3 here. Bits are numbered from 0, the least significant. The record itself
// (kind name, words, equality, copy, identifier text) is NiMaterialDescriptor's.

#include "engine/main/render/NiMaterialDescriptor.h"

#include <cstdint>

class NiLight;

class NiStandardMaterialDescriptor : public NiMaterialDescriptor {
public:
    static constexpr BitField TRANSFORM{0, 0, 2};        // 0 rigid, 1 skinned with bone indices, 2 without
    static constexpr BitField NORMAL{0, 2, 2};           // 0 none, 1 normals, 2 normals, binormals, tangents
    static constexpr BitField SPECULAR{0, 4, 1};
    static constexpr BitField VERTEXCOLORS{0, 5, 1};
    static constexpr BitField AMBDIFFEMISSIVE{0, 6, 2};  // vertex colours: 0 unused, 1 emissive, 2 amb./diff.
    static constexpr BitField LIGHTINGMODE{0, 8, 1};
    static constexpr BitField APPLYMODE{0, 9, 1};        // not "replace": lights are used
    static constexpr BitField FOGTYPE{0, 10, 2};         // 0 none, 1 + fog function (0 or 1)
    static constexpr BitField INPUTUVCOUNT{0, 12, 3};    // texture-coordinate sets of the geometry, at most 7
    static constexpr BitField PARALLAXMAPCOUNT{0, 15, 1};
    static constexpr BitField BASEMAPCOUNT{0, 16, 1};
    static constexpr BitField NORMALMAPCOUNT{0, 17, 1};
    static constexpr BitField NORMALMAPTYPE{0, 18, 2};   // always 0
    static constexpr BitField DARKMAPCOUNT{0, 20, 1};
    static constexpr BitField DETAILMAPCOUNT{0, 21, 1};
    static constexpr BitField BUMPMAPCOUNT{0, 22, 1};
    static constexpr BitField GLOSSMAPCOUNT{0, 23, 1};
    static constexpr BitField GLOWMAPCOUNT{0, 24, 1};
    static constexpr BitField ENVMAPTYPE{0, 25, 3};      // 0 none, 1-5 (ENVMAP_*)
    static constexpr BitField CUSTOMMAP00COUNT{0, 28, 1};
    static constexpr BitField CUSTOMMAP01COUNT{0, 29, 1};
    static constexpr BitField CUSTOMMAP02COUNT{0, 30, 1};
    static constexpr BitField CUSTOMMAP03COUNT{0, 31, 1};
    static constexpr BitField CUSTOMMAP04COUNT{1, 0, 1};
    static constexpr BitField DECALMAPCOUNT{1, 1, 2};        // 0-3
    static constexpr BitField PERVERTEXLIGHTING{1, 3, 1};
    static constexpr BitField POINTLIGHTCOUNT{1, 4, 4};
    static constexpr BitField SPOTLIGHTCOUNT{1, 8, 4};
    static constexpr BitField DIRLIGHTCOUNT{1, 12, 4};
    static constexpr BitField SHADOWMAPFORLIGHT{1, 16, 8};    // bit n: light n casts a shadow map here
    static constexpr BitField PROJLIGHTMAPCOUNT{1, 24, 2};    // 0-3
    static constexpr BitField PROJLIGHTMAPTYPES{1, 26, 3};    // bit n: light n perspective
    static constexpr BitField PROJLIGHTMAPCLIPPED{1, 29, 3};  // bit n: light n clipped
    static constexpr BitField PROJSHADOWMAPCOUNT{2, 0, 2};    // 0-3
    static constexpr BitField PROJSHADOWMAPTYPES{2, 2, 3};
    static constexpr BitField PROJSHADOWMAPCLIPPED{2, 5, 3};
    static constexpr BitField SHADOWTECHNIQUE{3, 28, 2};      // slot of the shadow technique in use
    static constexpr BitField ALPHATEST{3, 30, 1};

    // Environment map kinds (ENVMAPTYPE); the last three need normals.
    static constexpr uint32_t ENVMAP_NONE = 0;
    static constexpr uint32_t ENVMAP_WORLD_PARALLEL = 1;
    static constexpr uint32_t ENVMAP_WORLD_PERSPECTIVE = 2;
    static constexpr uint32_t ENVMAP_SPHERE = 3;
    static constexpr uint32_t ENVMAP_DIFFUSE_CUBE = 4;
    static constexpr uint32_t ENVMAP_SPECULAR_CUBE = 5;

    // Twelve texture slots of four bits: the low three the texture set, the top one "has a
    // transform". Slots 0-5 lie in word 2 from bit 8, slots 6-11 in word 3 from bit 0. The material
    // gives slots in this order to the maps in use: parallax, base, normal, dark, detail, bump,
    // gloss, glow, shader maps 0-4, decals 0-2.
    static constexpr uint32_t TEXTURE_SLOT_COUNT = 12;
    static constexpr uint32_t MAX_LIGHTS = 8;
    static constexpr uint32_t PROJECTION_PARALLEL = 1;  // projection kinds; anything else is perspective
    static constexpr uint32_t PROJECTION_PERSPECTIVE = 2;

    NiStandardMaterialDescriptor();  // identifier "NiStandardMaterialDescriptor", all words 0

    // Slots outside 0-11 are ignored: set changes nothing, get leaves the outputs untouched.
    void SetTextureUsage(uint32_t slot, uint32_t textureSet, bool hasTransform);
    void GetTextureUsage(uint32_t slot, uint32_t& textureSet, bool& hasTransform) const;
    // Maps in use: the twelve presence bits plus the decal count.
    uint32_t GetTextureCount() const;

    // Sets bit `index` (0-2) of the clipped mask from `clipped`, and of the perspective mask unless
    // `projection` is PROJECTION_PARALLEL. The caller stores the count.
    void SetProjectedLight(uint32_t index, bool clipped, uint32_t projection);
    void SetProjectedShadow(uint32_t index, bool clipped, uint32_t projection);

    // Counts one light reaching the geometry by its kind (spot, else point, else directional).
    // False, and nothing counted, for a light index of MAX_LIGHTS or more, a null light or a light
    // of another kind.
    bool AddLight(NiLight* light, uint32_t lightIndex);

private:
    void SetMaskBit(BitField mask, uint32_t index, bool on);
};
