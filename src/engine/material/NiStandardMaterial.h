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
#include "engine/material/NiMaterialProgramWriter.h"
#include "engine/material/NiMaterialResourceConsumerNode.h"
#include "engine/material/NiMaterialResourceProducerNode.h"

#include <cstdint>
#include <vector>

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
    // Program generation (NiStandardMaterial_vertex.cpp, NiStandardMaterial_pixel.cpp): the cached
    // program, or null for a name the cache lists as failed; else the program generated from the
    // standard fragments. A generation that fails records the name as failed in the cache (so it
    // is never tried again) and answers null.
    NiGPUProgramPtr GetVertexProgram(const NiMaterialDescriptor& descriptor,
                                     NiGPUProgramCache::UniformList& uniforms) override;
    NiGPUProgramPtr GetGeometryProgram(const NiMaterialDescriptor& descriptor,
                                       NiGPUProgramCache::UniformList& uniforms) override;  // none
    NiGPUProgramPtr GetPixelProgram(const NiMaterialDescriptor& descriptor,
                                    NiGPUProgramCache::UniformList& uniforms) override;
    // Texture transforms (predefined uniforms with the semantic "TexTransform") are bound to the
    // mapping of the map whose coordinate is the vertex output they transform; false when no map
    // of the pass uses that output. Everything else goes to the base operation.
    bool AddResourceToConstantMap(NiShader* shader, NiShaderConstantMap* map, NiMaterialResource* resource,
                                  const NiMaterialDescriptor& vertexDesc, const NiMaterialDescriptor& geometryDesc,
                                  const NiMaterialDescriptor& pixelDesc, const ObjectOffsets& offsets,
                                  uint32_t passIndex, uint32_t programType) override;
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

    // The ordinal of a map kind among the maps the pixel descriptor has (its texture-coordinate
    // entry); -1 when the descriptor has no such map.
    static int32_t GetMapOrdinal(const NiStandardPixelProgramDescriptor& pixel, uint32_t kind);

protected:
    // --- program generation ---
    // One program's graph: the writer on the program type's cache and its four interface nodes.
    struct ProgramContext {
        NiMaterialProgramWriterPtr m_spWriter;
        NiMaterialResourceProducerNodePtr m_spInputs;    // "VertexIn", or a pixel program's "VertexOut"
        NiMaterialResourceProducerNodePtr m_spUniforms;  // "Uniforms"
        NiMaterialResourceProducerNodePtr m_spStatics;   // "Statics"
        NiMaterialResourceConsumerNodePtr m_spOutputs;   // "VertexOut" or "PixelOut"
    };
    // World-space values of the vertex transforms (null when not made).
    struct GeometryValues {
        NiMaterialResource* m_pkWorldPos = nullptr;
        NiMaterialResource* m_pkWorldMatrix = nullptr;  // the matrix that carries the normals
        NiMaterialResource* m_pkWorldNormal = nullptr;
        NiMaterialResource* m_pkWorldBinormal = nullptr;
        NiMaterialResource* m_pkWorldTangent = nullptr;
        NiMaterialResource* m_pkViewPos = nullptr;
        NiMaterialResource* m_pkWorldView = nullptr;
        NiMaterialResource* m_pkTangentView = nullptr;
        NiMaterialResource* m_pkReflection = nullptr;
    };
    // Material colours; any may be missing.
    struct MaterialColors {
        NiMaterialResource* m_pkEmissive = nullptr;
        NiMaterialResource* m_pkDiffuse = nullptr;
        NiMaterialResource* m_pkAmbient = nullptr;
        NiMaterialResource* m_pkSpecular = nullptr;
        NiMaterialResource* m_pkSpecularPower = nullptr;
        NiMaterialResource* m_pkOpacity = nullptr;
    };
    // The light sums that each light adds to.
    struct LightSums {
        NiMaterialResource* m_pkAmbient = nullptr;
        NiMaterialResource* m_pkDiffuse = nullptr;
        NiMaterialResource* m_pkSpecular = nullptr;
    };
    // What the pixel program's maps work on and give.
    struct PixelValues {
        GeometryValues m_kGeometry;
        std::vector<NiMaterialResource*> m_kTexCoords;  // "UVSet0"... by vertex output number
        NiMaterialResource* m_pkEnvironmentCoord = nullptr;
        std::vector<NiMaterialResource*> m_kProjLightCoords;
        std::vector<NiMaterialResource*> m_kProjShadowCoords;
        NiMaterialResource* m_pkTextureColor = nullptr;
        NiMaterialResource* m_pkOpacity = nullptr;
        NiMaterialResource* m_pkGloss = nullptr;
        NiMaterialResource* m_pkDiffuse = nullptr;
        NiMaterialResource* m_pkSpecular = nullptr;
        NiMaterialResource* m_pkBumpOffset = nullptr;
    };

    bool CreateContext(ProgramContext& context, uint32_t programType, const char* description);
    // The fragment's copy added to the writer; null when no library has it.
    NiMaterialFragmentNode* AddFragment(ProgramContext& context, const char* name);
    // Links `output` to the input of that variable; false for a null output or a refused link.
    static bool Link(ProgramContext& context, NiMaterialResource* output, NiMaterialNode* node,
                     const char* inputVariable);
    // The same, true without doing anything for a null output.
    static bool LinkIfPresent(ProgramContext& context, NiMaterialResource* output, NiMaterialNode* node,
                              const char* inputVariable);
    static NiMaterialResource* Output(NiMaterialNode* node, const char* variable);
    static NiMaterialResource* Static(ProgramContext& context, const char* type, const char* value);
    // A stage output of the program fed by `value`.
    static bool AddStageOutput(ProgramContext& context, NiMaterialResource* value, const char* type,
                               const char* semantic, const char* label, const char* variable);

    // --- the shared operations, in their fixed order (false: the generation fails) ---
    virtual bool ChainPositionTransform(ProgramContext& context, const NiStandardVertexProgramDescriptor& vertex,
                                        GeometryValues& values);
    virtual bool ChainNormalTransform(ProgramContext& context, const NiStandardVertexProgramDescriptor& vertex,
                                      GeometryValues& values);
    virtual bool ChainCustomVertexStage(ProgramContext& context, const NiStandardVertexProgramDescriptor& vertex,
                                        GeometryValues& values);  // a hook: nothing
    virtual bool ChainViewProjection(ProgramContext& context, bool viewPosition, GeometryValues& values);
    virtual bool ChainViewVector(ProgramContext& context, bool tangentSpace, GeometryValues& values);
    virtual bool ChainReflectionVector(ProgramContext& context, bool normalizeNormal, GeometryValues& values);
    virtual bool ChainVertexTransforms(ProgramContext& context, const NiStandardVertexProgramDescriptor& vertex,
                                       bool viewPosition, bool worldView, GeometryValues& values);
    virtual bool ChainMaterialColors(ProgramContext& context, bool specular, uint32_t colorSource,
                                     uint32_t lightingMode, MaterialColors& colors);
    virtual bool ChainVertexFog(ProgramContext& context, uint32_t fogType, NiMaterialResource* viewPos);
    virtual bool ChainTexCoordOutputs(ProgramContext& context, const NiStandardVertexProgramDescriptor& vertex,
                                      std::vector<NiMaterialResource*>& coords);
    virtual bool ChainProjectedTexCoords(ProgramContext& context, const NiStandardVertexProgramDescriptor& vertex,
                                         const GeometryValues& values, std::vector<NiMaterialResource*>& coords);
    // Kind 0 gives nothing (coord null), a kind above 5 fails.
    virtual bool ChainProjectTexCoord(ProgramContext& context, const GeometryValues& values, uint32_t objectType,
                                      uint32_t kind, uint32_t index, NiMaterialResource*& coord);
    virtual bool ChainTextureMaps(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                                  PixelValues& values);
    virtual bool ChainShadingCoefficients(ProgramContext& context, const MaterialColors& colors,
                                          const LightSums& sums, NiMaterialResource*& diffuse,
                                          NiMaterialResource*& specular);
    virtual bool ChainEnvironmentAndGlowMaps(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                                             PixelValues& values);
    virtual bool ChainTexTransform(ProgramContext& context, NiMaterialResource* coord, const char* name,
                                   uint32_t index, bool transformed, NiMaterialResource*& result);
    virtual bool ChainParallaxMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                                  PixelValues& values);
    virtual bool ChainBaseMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                              PixelValues& values);
    virtual bool ChainNormalMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                                PixelValues& values);
    virtual bool ChainDarkMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                              PixelValues& values);
    virtual bool ChainDetailMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                                PixelValues& values);
    virtual bool ChainGlossMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                               PixelValues& values);
    virtual bool ChainBumpMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                              PixelValues& values);
    virtual bool ChainGlowMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                              PixelValues& values);
    virtual bool ChainCustomMaps(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                                 PixelValues& values);  // shader maps: nothing
    virtual bool ChainEnvironmentMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                                     PixelValues& values);
    virtual bool ChainDecalMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                               PixelValues& values);
    virtual bool ChainProjectedLightMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                                        PixelValues& values);
    virtual bool ChainProjectedShadowMap(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                                         PixelValues& values);
    // Lights: the point, then the directional, then the spot lights. `shadowBits` (one per light
    // in that order) only in a pixel program.
    virtual bool ChainLights(ProgramContext& context, bool specular, uint32_t pointCount, uint32_t dirCount,
                             uint32_t spotCount, uint32_t shadowBits, uint32_t shadowTechnique,
                             const GeometryValues& values, NiMaterialResource* specularPower, LightSums& sums);
    // Light kind 0 directional, 1 point, 2 spot.
    virtual bool ChainShadowMap(ProgramContext& context, uint32_t lightKind, uint32_t number,
                                NiMaterialResource* worldPos, uint32_t technique, NiMaterialResource*& shadow);
    virtual bool ChainLight(ProgramContext& context, uint32_t lightKind, uint32_t number,
                            const GeometryValues& values, NiMaterialResource* specularPower, LightSums& sums,
                            bool specular, NiMaterialResource* shadow);
    virtual bool ChainFogColor(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                               NiMaterialResource*& color);
    virtual bool ChainAlphaTest(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel,
                                NiMaterialResource* opacity);
    // Arithmetic by the type of the first operand (see the Insert rules in the .cpp).
    virtual bool InsertNormalizeNode(ProgramContext& context, NiMaterialResource* value, NiMaterialResource*& result);
    virtual bool InsertAddNode(ProgramContext& context, NiMaterialResource* first, NiMaterialResource* second,
                               NiMaterialResource*& result);
    virtual bool InsertMultiplyNode(ProgramContext& context, NiMaterialResource* first, NiMaterialResource* second,
                                    NiMaterialResource*& result);
    virtual bool InsertMultiplyAddNode(ProgramContext& context, NiMaterialResource* first, NiMaterialResource* second,
                                       NiMaterialResource* third, NiMaterialResource*& result);
    virtual bool InsertLerpNode(ProgramContext& context, NiMaterialResource* first, NiMaterialResource* second,
                                NiMaterialResource* amount, NiMaterialResource*& result);
    virtual bool InsertScaleNode(ProgramContext& context, NiMaterialResource* value, NiMaterialResource* scale,
                                 NiMaterialResource*& result);
    virtual bool InsertSaturateNode(ProgramContext& context, NiMaterialResource* value, NiMaterialResource*& result);
    virtual bool InsertScaleSaturateAddNode(ProgramContext& context, NiMaterialResource* first,
                                            NiMaterialResource* second, NiMaterialResource* scalar,
                                            NiMaterialResource*& result);
    // Sample kinds 0 RGBA, 1 RGB, 2 projected RGB, 3 cube RGB, 4 RGBA for the opacity only;
    // combine modes 0 multiply, 1 add, 2 lerp by the sample's opacity. `current` receives the
    // result (not for kind 4); `opacity`, when given, the sample's opacity.
    virtual bool ChainTextureSample(ProgramContext& context, const char* samplerName, uint32_t index,
                                    uint32_t combineMode, uint32_t sampleKind, NiMaterialResource* coord,
                                    NiMaterialResource*& current, NiMaterialResource* scale,
                                    NiMaterialResource** opacity);
    virtual bool ChainTextureMapByKind(ProgramContext& context, uint32_t mapKind, uint32_t combineMode,
                                       uint32_t sampleKind, NiMaterialResource* coord, NiMaterialResource*& current,
                                       NiMaterialResource* scale, NiMaterialResource** opacity);
    // A "float4" gives colour and opacity; anything else passes as the colour with no opacity.
    virtual bool InsertColorOpacitySplitNode(ProgramContext& context, NiMaterialResource* value,
                                             NiMaterialResource*& color, NiMaterialResource*& opacity);
    virtual bool InsertChannelSplitNode(ProgramContext& context, NiMaterialResource* value, NiMaterialResource*& red,
                                        NiMaterialResource*& green, NiMaterialResource*& blue,
                                        NiMaterialResource*& alpha);
    virtual bool InsertWidthConversionNode(ProgramContext& context, NiMaterialResource* value, const char* toType,
                                           NiMaterialResource*& result);

private:
    bool GenerateVertexGraph(ProgramContext& context, const NiStandardVertexProgramDescriptor& vertex);
    bool GeneratePixelGraph(ProgramContext& context, const NiStandardPixelProgramDescriptor& pixel);
    // The coordinate a map of that kind reads (null when the descriptor has no such map).
    static NiMaterialResource* MapCoord(const NiStandardPixelProgramDescriptor& pixel, const PixelValues& values,
                                        uint32_t kind);
    // Binary arithmetic: `prefix` + "Float4"/"Float3"/"Float2"/"Float".
    bool InsertBinaryNode(ProgramContext& context, const char* prefix, NiMaterialResource* first,
                          NiMaterialResource* second, NiMaterialResource*& result);

    NiSharedString m_kDescriptorName;
    bool m_bForcePerPixelLighting = false;
    bool m_bSaturateShading = false;
    bool m_bSaturateTextures = false;
};

using NiStandardMaterialPtr = NiPointer<NiStandardMaterial>;
