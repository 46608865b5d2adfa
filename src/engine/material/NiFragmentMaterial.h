#pragma once
// The material that builds its shaders from code fragments instead of loading them. For a geometry
// and its render state it computes a material descriptor (a kind name and a 128-bit key), finds the
// shader it built for an equal key, or builds one: it expands the key into render passes, gets a
// vertex and a pixel program per pass (from its program caches; the standard material generates
// them), has the renderer make an empty configurable shader, hands it the passes and programs and
// binds each program's uniforms to the pass's constant maps. When a step fails, fallback functions
// simplify the passes and the build is tried again. A key that cannot be built is remembered and
// never tried again while the material lives.
//
// Build loop (GetShaderForDescriptor): the passes are generated afresh for each fallback function
// in turn. A function that answers true has changed the passes and the build is retried on them
// (so one function may be applied several times in a row); false moves to the next function,
// starting again from freshly generated passes. After the last function the key is failed.
//
// Failure flags of one pass build: FAIL_PIXEL_PROGRAM 1, FAIL_VERTEX_PROGRAM 4 (both: 5),
// FAIL_DESCRIPTOR_KIND 8, FAIL_SHADER_REFUSED 16, FAIL_CONSTANT 32. Fallbacks receive them.
//
// TRAP: a global uniform is bound to the shader registry's live buffer and the material then drops
// its own registration of it. That is safe only because the renderer's constant maps register the
// global again when they take the entry.
//
// Shaders are built on the drawing thread; nothing here is locked.

#include "engine/main/render/NiMaterial.h"
#include "engine/main/render/NiMaterialDescriptor.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/render/NiShader.h"
#include "engine/main/render/NiShaderObjectOffset.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/material/NiFragmentLibrary.h"
#include "engine/material/NiGPUProgramCache.h"

#include <array>
#include <cstdint>
#include <vector>

class NiMaterialNode;
class NiMaterialResource;
class NiShaderConstantMap;

class NiFragmentMaterial : public NiMaterial {
    NI_DECLARE_RTTI

public:
    static constexpr uint32_t BUCKET_COUNT = 37;     // shader cache and failed-key table
    static constexpr uint32_t DEFAULT_MAX_PASSES = 10;
    static constexpr uint32_t PROGRAM_TYPE_COUNT = 3;  // NiGPUProgram::PROGRAM_VERTEX, _PIXEL, _GEOMETRY

    // Failure flags of a pass build.
    static constexpr uint32_t FAIL_PIXEL_PROGRAM = 1;
    static constexpr uint32_t FAIL_VERTEX_PROGRAM = 4;
    static constexpr uint32_t FAIL_DESCRIPTOR_KIND = 8;
    static constexpr uint32_t FAIL_SHADER_REFUSED = 16;
    static constexpr uint32_t FAIL_CONSTANT = 32;

    using ObjectOffsets = std::vector<NiShaderObjectOffset>;

    // One render pass as the pass generator and the fallbacks describe it.
    struct PassRecord {
        NiMaterialDescriptor m_kVertexDesc;
        NiMaterialDescriptor m_kGeometryDesc;
        NiMaterialDescriptor m_kPixelDesc;
        bool m_bConfigurationFlag = false;  // the first pass's goes to NiShader::SetConfigurationFlag
        bool m_bAlphaOverride = false;      // the pass's blending is set with NiShader::SetPassBlending
        bool m_bAlphaBlend = false;
        // Object offsets of passes before this one are not looked at (lights spread over passes).
        bool m_bFirstPassOfGroup = false;
        // Where the objects of a type start in this pass (program type, object type, first index).
        ObjectOffsets m_kObjectOffsets;
        bool m_bUsePreviousSrcBlend = false;
        bool m_bUsePreviousDestBlend = false;
        uint32_t m_uiSrcBlend = NiAlphaProperty::ALPHA_SRCALPHA;
        uint32_t m_uiDestBlend = NiAlphaProperty::ALPHA_INVSRCALPHA;

        // Clears the flags and sets the blend modes back; descriptors and offsets are the pass
        // generator's to fill.
        void Reset();
    };

    // Changes the passes after a failed build; true when it changed them and a retry is worth making.
    // `state` starts at 0 for each function and lets it do different things on successive calls.
    using FallbackFunction = bool (*)(const NiMaterialDescriptor& descriptor, uint32_t failureFlags,
                                      uint32_t failedPass, PassRecord* passes, uint32_t maxPasses,
                                      uint32_t& passCount, uint32_t& state);

    ~NiFragmentMaterial() override;  // drops the shaders, caches and libraries

    // --- libraries, caches, fallbacks ---
    void AddFragmentLibrary(NiFragmentLibrary* library);  // searched after those before it; null ignored
    uint32_t GetFragmentLibraryCount() const { return static_cast<uint32_t>(m_kLibraries.size()); }
    // Appended after the others; returns its index.
    uint32_t AddFallbackFunction(FallbackFunction function);
    uint32_t GetFallbackFunctionCount() const { return static_cast<uint32_t>(m_kFallbacks.size()); }
    FallbackFunction GetFallbackFunction(uint32_t index) const;  // null past the count
    uint32_t GetMaxPassCount() const { return m_uiMaxPassCount; }
    // (the material's version of that program type << 16) + the versions of all its libraries; the
    // program caches are made with it and drop programs made with another.
    uint32_t GetProgramVersion(uint32_t programType) const;

    // --- what was built ---
    uint32_t GetCachedShaderCount() const;
    uint32_t GetFailedDescriptorCount() const;
    bool IsDescriptorFailed(const NiMaterialDescriptor& descriptor) const;

    // --- the operations added here, in their fixed order ---
    // True when GetShaderForDescriptor yields a shader.
    virtual bool PrecacheDescriptor(const NiMaterialDescriptor& descriptor);
    // Computes the descriptor and precaches it; false when it cannot be computed.
    virtual bool PrecacheShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                NiDynamicEffectState* effectState);
    // Stores the cache of a program type (0 vertex, 1 pixel, 2 geometry); another cache than the
    // stored one empties the shader cache first. Another type is ignored.
    virtual void AttachProgramCache(NiGPUProgramCache* cache, uint32_t programType);
    virtual NiGPUProgramCache* GetCacheForProgramType(uint32_t programType) const;  // null when none
    virtual void LoadProgramCaches();  // every present cache loads its file
    virtual void InstallStandardFallbacks();  // none here
    // The bucket (0-36) of a descriptor: ((w0 * 33 + w1) * 33 + w2) * 33 + w3, wrapping, mod 37.
    virtual uint32_t HashDescriptor(const NiMaterialDescriptor& descriptor) const;
    // The attribute type code of an HLSL type, any letter case: "float" 4, "float2" 5, "float3" 6,
    // "float4" 7, "float3x3" 8, "float4x4" 9, "sampler" 11, "int" and "uint" 3, "bool" 1; else 0.
    virtual uint32_t GetTypeCode(const char* typeName) const;
    // The HLSL type of a code: 1 "bool", 3 "int", 4 "float", 5 "float2", 6 "float3", 7 and 10
    // "float4", 8 "float4x3" (three-row matrices go up as three four-float rows), 9 "float4x4", 11
    // "sampler"; else the null handle.
    virtual NiSharedString GetTypeName(uint32_t typeCode) const;
    // The key of the geometry's state; false when it cannot be computed.
    virtual bool ComputeDescriptor(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                   NiDynamicEffectState* effectState, NiMaterialDescriptor& descriptor) = 0;
    // The shader built for the key, or null when it cannot be built (see the build loop above).
    virtual NiShaderPtr GetShaderForDescriptor(const NiMaterialDescriptor& descriptor);
    // Gets the pass's programs, hands them to the shader and binds their uniforms. Failure flags.
    virtual uint32_t CreatePassPrograms(const NiMaterialDescriptor& vertexDesc,
                                        const NiMaterialDescriptor& geometryDesc,
                                        const NiMaterialDescriptor& pixelDesc, const ObjectOffsets& offsets,
                                        NiShader* shader, uint32_t passIndex);
    // The program for a program descriptor with its uniforms appended to `uniforms`, or null. Here
    // they only look the descriptor's identifier text up in the cache of their type.
    virtual NiGPUProgramPtr GetVertexProgram(const NiMaterialDescriptor& descriptor,
                                             NiGPUProgramCache::UniformList& uniforms);
    virtual NiGPUProgramPtr GetGeometryProgram(const NiMaterialDescriptor& descriptor,
                                               NiGPUProgramCache::UniformList& uniforms);
    virtual NiGPUProgramPtr GetPixelProgram(const NiMaterialDescriptor& descriptor,
                                            NiGPUProgramCache::UniformList& uniforms);
    // Fills passes 0.. of `passes` (room for `maxPasses`) and sets the count. Failure flags.
    virtual uint32_t GeneratePassDescriptors(const NiMaterialDescriptor& descriptor, PassRecord* passes,
                                             uint32_t maxPasses, uint32_t& passCount) = 0;
    // Which of the programs a pass needs are missing, as failure flags.
    virtual uint32_t GetFailureFlags(NiGPUProgram* vertexProgram, NiGPUProgram* geometryProgram,
                                     NiGPUProgram* pixelProgram) = 0;
    // Binds one uniform of a program by its source (NiMaterialResource::SOURCE_*); false when the
    // map or the shader refuses it.
    virtual bool AddResourceToConstantMap(NiShader* shader, NiShaderConstantMap* map, NiMaterialResource* resource,
                                          const NiMaterialDescriptor& vertexDesc,
                                          const NiMaterialDescriptor& geometryDesc,
                                          const NiMaterialDescriptor& pixelDesc, const ObjectOffsets& offsets,
                                          uint32_t passIndex, uint32_t programType);
    virtual NiShaderPtr CreateShader(const NiMaterialDescriptor& descriptor) = 0;  // an empty shader
    virtual bool SetupShaderDeclaration(NiShader* shader, const NiMaterialDescriptor& descriptor,
                                        const PassRecord* passes, uint32_t passCount) = 0;
    // "UVSet%d".
    virtual NiSharedString GetTexCoordName(uint32_t index) const;
    // The uniforms that program generators put on a "Uniforms" node. Asking twice for one variable
    // gives the first resource.
    // Sampler "samplerCUBE" for kind 1, else "sampler2D"; variable = map name, + index unless 0.
    virtual NiMaterialResource* AddTextureSampler(NiMaterialNode* uniforms, const char* mapName, uint32_t samplerKind,
                                                  uint32_t index, uint32_t objectType);
    // Semantic = the mapping's name; variable "g_" + name; type by the mapping and the matrix rows.
    virtual NiMaterialResource* AddPredefinedUniform(NiMaterialNode* uniforms, uint32_t mappingId, uint32_t matrixRows,
                                                     uint32_t count, uint32_t index);
    // Variable "g_" + prefix + mapping name, + index unless it is 1; null for a mapping without name.
    virtual NiMaterialResource* AddObjectUniform(NiMaterialNode* uniforms, uint32_t mappingId, uint32_t objectType,
                                                 uint32_t index, const char* prefix, uint32_t count);
    virtual NiMaterialResource* AddAttributeUniform(NiMaterialNode* uniforms, const char* name, uint32_t typeCode,
                                                    uint32_t count);
    virtual NiMaterialResource* AddGlobalUniform(NiMaterialNode* uniforms, const char* name, uint32_t typeCode,
                                                 uint32_t count);
    // A copy of the first fragment of that name in the libraries, in their order; null when none.
    virtual NiMaterialFragmentNodePtr GetFragment(const NiSharedString& name) const;

    // --- NiMaterial operations ---
    // True when the shader was built for the descriptor the geometry's state gives now.
    bool IsShaderCurrent(NiShader* shader, NiGeometry* geometry, NiSkinInstance* skin,
                         NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                         uint32_t extra) override;
    NiShaderPtr GetCurrentShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                 NiDynamicEffectState* effectState, uint32_t extra) override;
    // Empties the shader cache; every program cache drops its programs and failed names.
    void UnloadShaders() override;
    void SetWorkingDirectory(const char* directory) override;  // to every present program cache

protected:
    // With `createProgramCaches` and a current renderer, the renderer gives the material its
    // default program caches.
    NiFragmentMaterial(NiFragmentLibrary* library, const NiSharedString& name, uint16_t vertexVersion,
                       uint16_t geometryVersion, uint16_t pixelVersion, bool createProgramCaches);

    // The cache look-up of the three program getters; `failed` (when given) is set when the cache
    // lists the name as failed.
    NiGPUProgramPtr FindCachedProgram(uint32_t programType, const NiMaterialDescriptor& descriptor,
                                      NiGPUProgramCache::UniformList& uniforms, bool* failed = nullptr);
    // Records a program name as failed in the cache of the program type (none: nothing).
    void MarkProgramFailed(uint32_t programType, const char* name);
    // The predefined uniform of the mapping; with `numbered` an index other than 0 is appended to
    // its variable.
    NiMaterialResource* CreatePredefinedUniform(NiMaterialNode* uniforms, uint32_t mappingId, uint32_t matrixRows,
                                                uint32_t count, uint32_t index, bool numbered);
    // The first index of the objects of a type in a pass (0 when the offsets do not say).
    static uint32_t FindFirstObjectIndex(const ObjectOffsets& offsets, uint32_t programType, uint32_t objectType);

private:
    NiShader* FindCachedShader(const NiMaterialDescriptor& descriptor) const;
    void AddFailedDescriptor(const NiMaterialDescriptor& descriptor);
    void EmptyShaderCache();
    FallbackFunction NextFallback(uint32_t& position) const;
    // Builds the shader for the passes; 0 with `shader` set, else failure flags and the failed
    // pass. A refusal that fails the whole key sets `abandon`.
    uint32_t BuildShader(const NiMaterialDescriptor& descriptor, const PassRecord* passes, uint32_t passCount,
                         NiShaderPtr& shader, uint32_t& failedPass, bool& abandon);

    std::vector<NiFragmentLibraryPtr> m_kLibraries;
    NiGPUProgramCachePtr m_aspProgramCaches[PROGRAM_TYPE_COUNT];
    std::array<std::vector<NiShaderPtr>, BUCKET_COUNT> m_akShaderCache;
    std::array<std::vector<NiMaterialDescriptor>, BUCKET_COUNT> m_akFailedDescriptors;
    std::vector<FallbackFunction> m_kFallbacks;
    uint32_t m_uiMaxPassCount = DEFAULT_MAX_PASSES;
    uint16_t m_usVertexVersion;
    uint16_t m_usGeometryVersion;
    uint16_t m_usPixelVersion;
};

using NiFragmentMaterialPtr = NiPointer<NiFragmentMaterial>;
