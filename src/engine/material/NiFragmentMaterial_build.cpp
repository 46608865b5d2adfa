// Building a shader for a descriptor: the pass/fallback loop, the programs of one pass and the
// binding of their uniforms to the pass's constant maps.
#include "engine/material/NiFragmentMaterial.h"

#include "engine/main/render/NiGPUProgram.h"
#include "engine/main/render/NiMaterialResource.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderConstantMap.h"
#include "engine/main/render/NiShaderGlobalConstant.h"
#include "engine/main/render/NiShaderIndexTables.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/material/NiFragmentShaderInstanceDescriptor.h"

namespace {

using Map = NiShaderConstantMap;

// The flags word of an entry of that kind and attribute type.
uint32_t EntryFlags(uint32_t kind, uint32_t attributeType)
{
    // Only attribute and global entries get their flags here; object entries build theirs from the
    // object type instead. The kind is shifted clear of the type flags so that one word carries
    // both.
    return (kind << Map::KIND_SHIFT) | NiShaderIndexTables::FlagsFromAttributeType(attributeType);
}

// The resource's index, with an array length above 1 in the upper half.
uint32_t PackedIndex(const NiMaterialResource& resource)
{
    uint32_t packed = static_cast<uint32_t>(resource.GetExtraIndex());
    // A count of 0 or 1 leaves the upper half zero, so a single value is just its index. Index 2
    // with count 4 gives 4 * 65536 + 2 = 0x00040002. The index has to stay below 65536, or it
    // would spill into the count.
    if (resource.GetCount() > 1) {
        packed += static_cast<uint32_t>(resource.GetCount()) << 16;
    }
    return packed;
}

// These are the two types AddTextureSampler gives its resources. The plain "sampler" that
// GetTypeName returns for code 11 does not match; the attribute and global cases below test for
// that one themselves.
bool IsSamplerType(const NiSharedString& type)
{
    return type.EqualsText("sampler2D") || type.EqualsText("samplerCUBE");
}

} // namespace

// `position` is the caller's cursor and is left just past the function returned, so repeated calls
// walk the list once. Null entries are skipped, and once the end is reached each further call
// gives null.
NiFragmentMaterial::FallbackFunction NiFragmentMaterial::NextFallback(uint32_t& position) const
{
    while (position < m_kFallbacks.size()) {
        FallbackFunction function = m_kFallbacks[position++];
        if (function) {
            return function;
        }
    }
    return nullptr;
}

// Answers from the shader cache first, then from the failed keys, and only then enters the build
// loop. Each way out of the loop without a shader ends in the failed table, including a failed
// pass generation and a bad pass count.
NiShaderPtr NiFragmentMaterial::GetShaderForDescriptor(const NiMaterialDescriptor& descriptor)
{
    if (NiShader* cached = FindCachedShader(descriptor)) {
        return cached;
    }
    if (IsDescriptorFailed(descriptor)) {
        return nullptr;
    }

    // Sized once to the maximum, so the generator and the fallbacks can add passes in place up to
    // that limit; only the first `passCount` records are built.
    std::vector<PassRecord> passes(m_uiMaxPassCount);
    uint32_t passCount = 0;
    uint32_t fallbackPosition = 0;
    FallbackFunction fallback = nullptr;
    uint32_t fallbackState = 0;
    bool regenerate = true;
    bool buildFailed = false;
    NiShaderPtr shader;

    for (;;) {
        if (regenerate) {
            fallback = NextFallback(fallbackPosition);
            regenerate = false;
            fallbackState = 0;
            // All records are reset, not just those in use, because a fallback may have changed
            // flags or blend modes anywhere in the array.
            for (PassRecord& pass : passes) {
                pass.Reset();
            }
            if (GeneratePassDescriptors(descriptor, passes.data(), m_uiMaxPassCount, passCount) != 0) {
                break;
            }
        }
        // Testing `buildFailed` too lets a material without fallbacks make its one build. With
        // functions A and B that both answer false at once, the fresh passes are built twice, once
        // ahead of each function; the third generation finds no function left and stops here.
        if (buildFailed && !fallback) {
            break;  // every fallback has had its turn
        }
        // BuildShader reads passes[0] and indexes up to the count, so zero or more than the array
        // holds must not get through. The check is inside the loop because a fallback can change
        // the count as well.
        if (passCount == 0 || passCount > m_uiMaxPassCount) {
            break;
        }

        uint32_t failedPass = 0;
        bool abandon = false;
        const uint32_t failure = BuildShader(descriptor, passes.data(), passCount, shader, failedPass, abandon);
        // An abandoned build has already cleared `shader`, so leaving here marks the key failed
        // without asking any fallback.
        if (failure == 0 || abandon) {
            break;
        }
        shader = nullptr;
        buildFailed = true;
        // On true the changed passes and `fallbackState` are kept for the next round. The loop
        // sets no limit on retries, so a function has to answer false at some point for the build
        // to end.
        if (fallback && !fallback(descriptor, failure, failedPass, passes.data(), m_uiMaxPassCount, passCount,
                                  fallbackState)) {
            regenerate = true;  // the next function starts again from fresh passes
        }
    }

    if (!shader) {
        AddFailedDescriptor(descriptor);
        return nullptr;
    }
    // Done before the shader is stored, so that a later cache hit, which returns straight away,
    // gets one that has been through this step.
    if (!shader->IsInitialized()) {
        shader->Initialize();
    }
    // The bucket comes from the descriptor the shader itself carries; the requested one is used
    // only when the shader has no fragment instance descriptor.
    const NiFragmentShaderInstanceDescriptor* built =
        NiFragmentShaderInstanceDescriptor::Cast(shader->GetInstanceDescriptor());
    m_akShaderCache[HashDescriptor(built ? built->GetDescriptor() : descriptor)].push_back(shader);
    return shader;
}

// Each failure return clears `shader`, so a half-filled one never gets out. `abandon` is set when
// the shader, its declaration or its blending is refused; failures from CreatePassPrograms leave
// it false and go on to the fallbacks.
uint32_t NiFragmentMaterial::BuildShader(const NiMaterialDescriptor& descriptor, const PassRecord* passes,
                                         uint32_t passCount, NiShaderPtr& shader, uint32_t& failedPass, bool& abandon)
{
    shader = CreateShader(descriptor);
    if (!shader || !SetupShaderDeclaration(shader, descriptor, passes, passCount)) {
        shader = nullptr;
        abandon = true;
        return FAIL_SHADER_REFUSED;
    }
    shader->SetConfigurationFlag(passes[0].m_bConfigurationFlag);

    for (uint32_t i = 0; i < passCount; ++i) {
        const PassRecord& pass = passes[i];
        uint32_t passIndex = 0;
        if (!shader->AddPass(passIndex)) {
            continue;
        }
        if (pass.m_bAlphaOverride &&
            !shader->SetPassBlending(passIndex, pass.m_bAlphaBlend, pass.m_bUsePreviousSrcBlend,
                                     static_cast<NiAlphaProperty::AlphaFunction>(pass.m_uiSrcBlend),
                                     pass.m_bUsePreviousDestBlend,
                                     static_cast<NiAlphaProperty::AlphaFunction>(pass.m_uiDestBlend))) {
            shader = nullptr;
            abandon = true;
            return FAIL_SHADER_REFUSED;
        }
        // The programs go to `passIndex`, the shader's own pass number, while `failedPass` reports
        // the position in the passes array, which is what a fallback indexes.
        const uint32_t failure = CreatePassPrograms(pass.m_kVertexDesc, pass.m_kGeometryDesc, pass.m_kPixelDesc,
                                                    pass.m_kObjectOffsets, shader, passIndex);
        if (failure != 0) {
            shader = nullptr;
            failedPass = i;
            return failure;
        }
    }
    return 0;
}

uint32_t NiFragmentMaterial::CreatePassPrograms(const NiMaterialDescriptor& vertexDesc,
                                                const NiMaterialDescriptor& geometryDesc,
                                                const NiMaterialDescriptor& pixelDesc, const ObjectOffsets& offsets,
                                                NiShader* shader, uint32_t passIndex)
{
    // This gives the same flag as the refusals in BuildShader but does not abandon the key, so the
    // fallbacks still get their turn.
    if (!shader->IsPassConfigurable()) {
        return FAIL_SHADER_REFUSED;
    }

    // Both arrays are indexed by program type (vertex 0, pixel 1, geometry 2), which keeps each
    // program paired with its own uniform list.
    NiGPUProgramCache::UniformList uniforms[PROGRAM_TYPE_COUNT];
    NiGPUProgramPtr programs[PROGRAM_TYPE_COUNT];
    programs[NiGPUProgram::PROGRAM_VERTEX] = GetVertexProgram(vertexDesc, uniforms[NiGPUProgram::PROGRAM_VERTEX]);
    programs[NiGPUProgram::PROGRAM_GEOMETRY] =
        GetGeometryProgram(geometryDesc, uniforms[NiGPUProgram::PROGRAM_GEOMETRY]);
    programs[NiGPUProgram::PROGRAM_PIXEL] = GetPixelProgram(pixelDesc, uniforms[NiGPUProgram::PROGRAM_PIXEL]);
    // All three programs are requested before this test, so one result can report several gaps:
    // vertex and pixel both missing give 4 + 1 = 5. The derived material decides which absences
    // count; a null program it accepts is skipped in the loop below.
    const uint32_t failure = GetFailureFlags(programs[NiGPUProgram::PROGRAM_VERTEX],
                                             programs[NiGPUProgram::PROGRAM_GEOMETRY],
                                             programs[NiGPUProgram::PROGRAM_PIXEL]);
    if (failure != 0) {
        return failure;
    }

    for (uint32_t slot : {NiGPUProgram::PROGRAM_VERTEX, NiGPUProgram::PROGRAM_GEOMETRY, NiGPUProgram::PROGRAM_PIXEL}) {
        NiGPUProgram* program = programs[slot];
        if (!program) {
            continue;
        }
        uint32_t programType = program->GetProgramType();
        if (!shader->SetPassProgram(passIndex, program, programType)) {
            return FAIL_SHADER_REFUSED;
        }
        NiShaderConstantMap* map = shader->GetPassConstantMap(passIndex, programType);
        if (!map) {
            return FAIL_CONSTANT;
        }
        const NiGPUProgramCache::UniformList& list = uniforms[slot];
        for (uint32_t i = 0; i < list.GetSize(); ++i) {
            NiMaterialResource* resource = list.GetAt(i);
            // Null list entries are passed over, but one refused uniform fails the whole pass. The
            // entries already bound need no undoing, since BuildShader drops the shader.
            if (resource && !AddResourceToConstantMap(shader, map, resource, vertexDesc, geometryDesc, pixelDesc,
                                                      offsets, passIndex, programType)) {
                return FAIL_CONSTANT;
            }
        }
    }
    return 0;
}

// --- programs ---------------------------------------------------------------------------------

NiGPUProgramPtr NiFragmentMaterial::FindCachedProgram(uint32_t programType, const NiMaterialDescriptor& descriptor,
                                                      NiGPUProgramCache::UniformList& uniforms, bool* failed)
{
    // Without a cache `failed` is not written, so a caller that reads it must set it beforehand.
    NiGPUProgramCache* cache = GetCacheForProgramType(programType);
    if (!cache) {
        return nullptr;
    }
    char name[NiMaterialDescriptor::IDENTIFIER_LENGTH + 1];
    descriptor.ToIdentifierString(name, sizeof(name));
    bool listedFailed = false;
    NiGPUProgramPtr program = cache->FindCachedProgram(NiSharedString(name), uniforms, listedFailed);
    if (failed) {
        *failed = listedFailed;
    }
    return program;
}

void NiFragmentMaterial::MarkProgramFailed(uint32_t programType, const char* name)
{
    // FindCachedProgram searches by the descriptor's identifier text, so a name has to be recorded
    // in that same form to be recognised there later.
    if (NiGPUProgramCache* cache = GetCacheForProgramType(programType)) {
        cache->AddFailedProgram(NiSharedString(name));
    }
}

// The three getters drop the failed flag, so null can mean either not cached or listed as failed.
// An override that needs to tell them apart can call FindCachedProgram with `failed`.
NiGPUProgramPtr NiFragmentMaterial::GetVertexProgram(const NiMaterialDescriptor& descriptor,
                                                     NiGPUProgramCache::UniformList& uniforms)
{
    return FindCachedProgram(NiGPUProgram::PROGRAM_VERTEX, descriptor, uniforms);
}

NiGPUProgramPtr NiFragmentMaterial::GetGeometryProgram(const NiMaterialDescriptor& descriptor,
                                                       NiGPUProgramCache::UniformList& uniforms)
{
    return FindCachedProgram(NiGPUProgram::PROGRAM_GEOMETRY, descriptor, uniforms);
}

NiGPUProgramPtr NiFragmentMaterial::GetPixelProgram(const NiMaterialDescriptor& descriptor,
                                                    NiGPUProgramCache::UniformList& uniforms)
{
    return FindCachedProgram(NiGPUProgram::PROGRAM_PIXEL, descriptor, uniforms);
}

// --- constants --------------------------------------------------------------------------------

uint32_t NiFragmentMaterial::FindFirstObjectIndex(const ObjectOffsets& offsets, uint32_t programType,
                                                  uint32_t objectType)
{
    // The first matching entry wins. The 0 returned when none matches leaves the resource's own
    // index unchanged when the caller adds the two.
    for (const NiShaderObjectOffset& offset : offsets) {
        if (offset.m_uiProgramType == programType && offset.m_uiObjectType == objectType) {
            return offset.m_uiOffset;
        }
    }
    return 0;
}

// Object and predefined entries are inserted under the resource's semantic, attribute and global
// entries under its variable name. The three descriptors are unused here and serve overrides.
// False becomes FAIL_CONSTANT in CreatePassPrograms.
bool NiFragmentMaterial::AddResourceToConstantMap(NiShader* shader, NiShaderConstantMap* map,
                                                  NiMaterialResource* resource, const NiMaterialDescriptor&,
                                                  const NiMaterialDescriptor&, const NiMaterialDescriptor&,
                                                  const ObjectOffsets& offsets, uint32_t passIndex,
                                                  uint32_t programType)
{
    const NiSharedString& variable = resource->GetVariable();
    const uint32_t objectType = static_cast<uint32_t>(resource->GetObjectType());
    const uint32_t extraIndex = static_cast<uint32_t>(resource->GetExtraIndex());

    switch (resource->GetSource()) {
    case NiMaterialResource::SOURCE_OBJECT: {
        // The resource counts objects within this pass, the entry within all objects of the type.
        // With a first index of 4, the resource with index 1 is bound to object 5.
        const uint32_t first = FindFirstObjectIndex(offsets, programType, objectType);
        const uint32_t flags =
            (Map::KIND_OBJECT << Map::KIND_SHIFT) | NiShaderIndexTables::FlagsFromObjectType(objectType);
        return map->InsertObjectEntry(resource->GetSemantic(), flags, extraIndex + first, 0, variable) ==
               Map::RESULT_OK;
    }
    case NiMaterialResource::SOURCE_PREDEFINED: {
        // Samplers go to the shader's pass instead of the constant map. The pass offset applies
        // only to samplers tied to an object type; with object type 0 the index is used as it
        // stands.
        if (IsSamplerType(resource->GetType())) {
            const uint32_t first = objectType != 0 ? FindFirstObjectIndex(offsets, programType, objectType) : 0;
            uint32_t samplerIndex = UINT32_MAX;
            return shader->AddPassSampler(passIndex, samplerIndex, resource->GetSemantic(), extraIndex + first);
        }
        return map->InsertPredefinedEntry(resource->GetSemantic(), PackedIndex(*resource), 0, variable) ==
               Map::RESULT_OK;
    }
    case NiMaterialResource::SOURCE_ATTRIBUTE: {
        if (resource->GetType().EqualsText("sampler")) {
            return false;
        }
        // The type text is turned back into its code, from which both the entry flags and the
        // value size follow: "float3" gives code 6. No data pointer is passed for an attribute,
        // unlike the global case.
        const uint32_t type = GetTypeCode(resource->GetType());
        const uint32_t size = NiShaderAttributeInfo::GetValueSize(type);
        return map->InsertAttributeEntry(variable, EntryFlags(Map::KIND_ATTRIBUTE, type), PackedIndex(*resource), 0,
                                         0, variable, size, size, nullptr, false) == Map::RESULT_OK;
    }
    case NiMaterialResource::SOURCE_GLOBAL: {
        if (resource->GetType().EqualsText("sampler")) {
            return false;
        }
        const uint32_t type = GetTypeCode(resource->GetType());
        const uint32_t size = NiShaderAttributeInfo::GetValueSize(type);
        // Registering first, with no initial data, ensures there is an entry for FindByKey to find
        // and a buffer to hand to the map.
        if (!NiShaderRegistry::AddGlobalConstant(variable, type, size, nullptr)) {
            return false;
        }
        // The map gets the registry's live buffer and registers the constant itself (see the
        // header): our own registration is only needed until then.
        NiShaderGlobalConstant* constant = NiShaderRegistry::FindByKey(variable);
        const bool added = constant &&
                           map->InsertGlobalEntry(variable, EntryFlags(Map::KIND_GLOBAL, type), PackedIndex(*resource),
                                                  0, 0, variable, size, size, constant->GetData(), false) ==
                               Map::RESULT_OK;
        // Runs whether or not the map took the entry, so a failed insert leaves no registration of
        // ours behind. It has to follow the insert, because the buffer passed there belongs to the
        // registry's constant.
        NiShaderRegistry::ReleaseGlobalConstant(variable);
        return added;
    }
    default:  // literals and plain values never reach a constant map
        return false;
    }
}
