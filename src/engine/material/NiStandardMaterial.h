#pragma once
// The fragment material that draws every ordinary object: its descriptor says which properties,
// maps, lights and effects a geometry is drawn with (NiStandardMaterialDescriptor); it draws that in
// one pass of one vertex and one pixel program (NiStandardVertexProgramDescriptor,
// NiStandardPixelProgramDescriptor); when the programs cannot be built its nine fallbacks drop
// shadows or the parallax map, spread the lights over more passes or move maps into an additive
// second pass.
//
// Each renderer holds one from its construction, over a standard fragment library of its own,
// without program caches until the renderer gives it some; without caches it builds no shader.
//
// Texture coordinates. Present maps are numbered in a fixed order (parallax, base, normal, dark,
// detail, bump, gloss, glow, shader maps 0-4, decals 0-2); each has a coordinate set and a
// "transformed" bit. Untransformed maps pass their set through: the k-th distinct set used (in
// ascending set order) becomes vertex output k. Every transformed map gets an output of its own
// after those, in map order.

#include "engine/material/NiFragmentMaterial.h"

#include <cstdint>

class NiStandardPixelProgramDescriptor;
class NiStandardVertexProgramDescriptor;

class NiStandardMaterial : public NiFragmentMaterial {
    NI_DECLARE_RTTI

public:
    static constexpr uint16_t VERTEX_PROGRAM_VERSION = 16;
    static constexpr uint16_t GEOMETRY_PROGRAM_VERSION = 0;
    static constexpr uint16_t PIXEL_PROGRAM_VERSION = 26;
    static constexpr uint32_t MAX_MAPS = 16;  // parallax ... glow (8), shader maps (5), decals (3)

    // Map kinds in their fixed order; decal n is MAP_DECAL0 + n, shader map n MAP_SHADER0 + n.
    enum MapKind : uint32_t {
        MAP_PARALLAX,
        MAP_BASE,
        MAP_NORMAL,
        MAP_DARK,
        MAP_DETAIL,
        MAP_BUMP,
        MAP_GLOSS,
        MAP_GLOW,
        MAP_SHADER0,
        MAP_DECAL0 = MAP_SHADER0 + 5,
    };

    // One present map of a pass: its kind, coordinate set and transform bit.
    struct MapUV {
        uint32_t m_uiKind = 0;
        uint32_t m_uiSet = 0;
        bool m_bTransformed = false;
    };

    // Named "NiStandardMaterial". With `createProgramCaches` and a current renderer the renderer
    // gives it its default program caches.
    NiStandardMaterial(NiFragmentLibrary* library, bool createProgramCaches);
    ~NiStandardMaterial() override;

    const NiSharedString& GetDescriptorName() const { return m_kDescriptorName; }  // "NiStandardMaterialDescriptor"
    bool GetForcePerPixelLighting() const { return m_bForcePerPixelLighting; }
    void SetForcePerPixelLighting(bool force) { m_bForcePerPixelLighting = force; }
    bool GetSaturateShading() const { return m_bSaturateShading; }
    void SetSaturateShading(bool saturate) { m_bSaturateShading = saturate; }
    bool GetSaturateTextures() const { return m_bSaturateTextures; }
    void SetSaturateTextures(bool saturate) { m_bSaturateTextures = saturate; }

    // --- texture coordinates (also used by the fallbacks) ---
    // Gives the maps vertex outputs (see the header comment): the pixel descriptor's coordinate
    // entry of each map and the vertex descriptor's outputs and OUTPUTUVCOUNT; entries of both past
    // the maps are cleared. At most 12 maps have entries.
    static void AssignTexCoords(const MapUV* maps, uint32_t mapCount, NiStandardVertexProgramDescriptor& vertex,
                                NiStandardPixelProgramDescriptor& pixel);
    // The maps a pass's pixel descriptor says are present, in order, with the coordinates its
    // descriptors give them. Returns the count (at most MAX_MAPS).
    static uint32_t CollectPassMaps(const PassRecord& pass, MapUV* maps);

    // --- the fallbacks, in the order InstallStandardFallbacks installs them ---
    static bool FallbackSplitPixelLights(const NiMaterialDescriptor& descriptor, uint32_t failureFlags,
                                         uint32_t failedPass, PassRecord* passes, uint32_t maxPasses,
                                         uint32_t& passCount, uint32_t& state);
    static bool FallbackNoShadows(const NiMaterialDescriptor& descriptor, uint32_t failureFlags, uint32_t failedPass,
                                  PassRecord* passes, uint32_t maxPasses, uint32_t& passCount, uint32_t& state);
    static bool FallbackNoShadowsSplitPixelLights(const NiMaterialDescriptor& descriptor, uint32_t failureFlags,
                                                  uint32_t failedPass, PassRecord* passes, uint32_t maxPasses,
                                                  uint32_t& passCount, uint32_t& state);
    static bool FallbackSplitVertexLights(const NiMaterialDescriptor& descriptor, uint32_t failureFlags,
                                          uint32_t failedPass, PassRecord* passes, uint32_t maxPasses,
                                          uint32_t& passCount, uint32_t& state);
    static bool FallbackSplitMaps(const NiMaterialDescriptor& descriptor, uint32_t failureFlags, uint32_t failedPass,
                                  PassRecord* passes, uint32_t maxPasses, uint32_t& passCount, uint32_t& state);
    static bool FallbackNoShadowsSplitMaps(const NiMaterialDescriptor& descriptor, uint32_t failureFlags,
                                           uint32_t failedPass, PassRecord* passes, uint32_t maxPasses,
                                           uint32_t& passCount, uint32_t& state);
    static bool FallbackNoParallax(const NiMaterialDescriptor& descriptor, uint32_t failureFlags, uint32_t failedPass,
                                   PassRecord* passes, uint32_t maxPasses, uint32_t& passCount, uint32_t& state);
    static bool FallbackNoParallaxSplitPixelLights(const NiMaterialDescriptor& descriptor, uint32_t failureFlags,
                                                   uint32_t failedPass, PassRecord* passes, uint32_t maxPasses,
                                                   uint32_t& passCount, uint32_t& state);
    static bool FallbackNoShadowsNoParallaxSplitPixelLights(const NiMaterialDescriptor& descriptor,
                                                            uint32_t failureFlags, uint32_t failedPass,
                                                            PassRecord* passes, uint32_t maxPasses,
                                                            uint32_t& passCount, uint32_t& state);

    // --- NiFragmentMaterial operations ---
    void InstallStandardFallbacks() override;  // the nine functions above, in that order
    // False only without a property state.
    bool ComputeDescriptor(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                           NiDynamicEffectState* effectState, NiMaterialDescriptor& descriptor) override;
    NiGPUProgramPtr GetGeometryProgram(const NiMaterialDescriptor& descriptor,
                                       NiGPUProgramCache::UniformList& uniforms) override;  // none
    // One pass; FAIL_DESCRIPTOR_KIND (and no pass) for a descriptor of another kind.
    uint32_t GeneratePassDescriptors(const NiMaterialDescriptor& descriptor, PassRecord* passes, uint32_t maxPasses,
                                     uint32_t& passCount) override;
    // FAIL_VERTEX_PROGRAM without a vertex program, plus FAIL_PIXEL_PROGRAM without a pixel program.
    uint32_t GetFailureFlags(NiGPUProgram* vertexProgram, NiGPUProgram* geometryProgram,
                             NiGPUProgram* pixelProgram) override;
    // The current renderer's fragment shader for the descriptor; null without a renderer.
    NiShaderPtr CreateShader(const NiMaterialDescriptor& descriptor) override;
    // A declaration of 15 entries on one stream with the inputs the descriptor needs.
    bool SetupShaderDeclaration(NiShader* shader, const NiMaterialDescriptor& descriptor, const PassRecord* passes,
                                uint32_t passCount) override;
    // The uniform named "g_" + mapping name, + index unless it is 0.
    NiMaterialResource* AddPredefinedUniform(NiMaterialNode* uniforms, uint32_t mappingId, uint32_t matrixRows,
                                             uint32_t count, uint32_t index) override;

    // --- NiMaterial operations ---
    // The inputs of the geometry's own data (NiShaderDeclaration::GetGeometryInputs); true.
    bool ListVertexInputs(NiGeometry* geometry, uint32_t extra, NiVertexInputEntry* entries) override;

private:
    NiSharedString m_kDescriptorName;
    bool m_bForcePerPixelLighting = false;
    bool m_bSaturateShading = false;
    bool m_bSaturateTextures = false;
};

using NiStandardMaterialPtr = NiPointer<NiStandardMaterial>;
