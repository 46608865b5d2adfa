// The fragment material's tables (libraries, program caches, shader cache, failed keys, fallbacks),
// its type names and the material operations. The build loop is in NiFragmentMaterial_build.cpp,
// the uniform naming in NiFragmentMaterial_uniforms.cpp.
#include "engine/material/NiFragmentMaterial.h"

#include "engine/main/render/NiGPUProgram.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/material/NiFragmentShaderInstanceDescriptor.h"

#include <strings.h>

NI_IMPLEMENT_RTTI(NiFragmentMaterial, NiMaterial);

// Blending is off after a reset, yet the factors are set to the usual transparency pair, so
// switching m_bAlphaBlend on alone gives ordinary alpha blending.
void NiFragmentMaterial::PassRecord::Reset()
{
    m_bConfigurationFlag = false;
    m_bAlphaOverride = false;
    m_bAlphaBlend = false;
    m_bFirstPassOfGroup = false;
    m_bUsePreviousSrcBlend = false;
    m_bUsePreviousDestBlend = false;
    m_uiSrcBlend = NiAlphaProperty::ALPHA_SRCALPHA;
    m_uiDestBlend = NiAlphaProperty::ALPHA_INVSRCALPHA;
}

NiFragmentMaterial::NiFragmentMaterial(NiFragmentLibrary* library, const NiSharedString& name, uint16_t vertexVersion,
                                       uint16_t geometryVersion, uint16_t pixelVersion, bool createProgramCaches)
    : NiMaterial(name),
      m_usVertexVersion(vertexVersion),
      m_usGeometryVersion(geometryVersion),
      m_usPixelVersion(pixelVersion)
{
    // The library goes in before the renderer is handed this material, so GetProgramVersion
    // already counts it when the caches are set up. Without a current renderer no caches are
    // requested here, and they have to come through AttachProgramCache.
    AddFragmentLibrary(library);
    if (createProgramCaches) {
        if (NiRenderer* renderer = NiRenderer::GetCurrent()) {
            renderer->SetDefaultProgramCache(this);
        }
    }
}

NiFragmentMaterial::~NiFragmentMaterial()
{
    m_kFallbacks.clear();
    for (auto& bucket : m_akFailedDescriptors) {
        bucket.clear();
    }
    // Shaders hold programs of the caches, so they are released before the caches, and the
    // libraries go last.
    EmptyShaderCache();
    for (NiGPUProgramCachePtr& cache : m_aspProgramCaches) {
        cache = nullptr;
    }
    m_kLibraries.clear();
}

// --- libraries, caches, fallbacks ---------------------------------------------------------------

void NiFragmentMaterial::AddFragmentLibrary(NiFragmentLibrary* library)
{
    if (library) {
        m_kLibraries.emplace_back(library);
    }
}

// The returned index is the function's position in the list and is what GetFallbackFunction takes;
// the same function added twice gets two indices.
uint32_t NiFragmentMaterial::AddFallbackFunction(FallbackFunction function)
{
    m_kFallbacks.push_back(function);
    return static_cast<uint32_t>(m_kFallbacks.size() - 1);
}

NiFragmentMaterial::FallbackFunction NiFragmentMaterial::GetFallbackFunction(uint32_t index) const
{
    return index < m_kFallbacks.size() ? m_kFallbacks[index] : nullptr;
}

// The program type's own version fills the upper 16 bits and the library versions are summed below
// it. A pixel version of 2 with libraries of versions 3 and 1 gives 0x00020004. An unknown type
// contributes 0 to the upper half.
uint32_t NiFragmentMaterial::GetProgramVersion(uint32_t programType) const
{
    uint32_t version = 0;
    switch (programType) {
    case NiGPUProgram::PROGRAM_VERTEX:
        version = m_usVertexVersion;
        break;
    case NiGPUProgram::PROGRAM_PIXEL:
        version = m_usPixelVersion;
        break;
    case NiGPUProgram::PROGRAM_GEOMETRY:
        version = m_usGeometryVersion;
        break;
    default:
        break;
    }
    version <<= 16;
    for (const NiFragmentLibraryPtr& library : m_kLibraries) {
        version += library->GetVersion();
    }
    return version;
}

// Attaching the cache that is already in the slot leaves the built shaders alone, and a null cache
// empties the slot. A program type out of range changes nothing.
void NiFragmentMaterial::AttachProgramCache(NiGPUProgramCache* cache, uint32_t programType)
{
    if (programType >= PROGRAM_TYPE_COUNT) {
        return;
    }
    // Shaders hold programs of the old cache: they go with it.
    if (m_aspProgramCaches[programType] != cache) {
        EmptyShaderCache();
    }
    m_aspProgramCaches[programType] = cache;
}

NiGPUProgramCache* NiFragmentMaterial::GetCacheForProgramType(uint32_t programType) const
{
    return programType < PROGRAM_TYPE_COUNT ? static_cast<NiGPUProgramCache*>(m_aspProgramCaches[programType])
                                            : nullptr;
}

void NiFragmentMaterial::LoadProgramCaches()
{
    for (const NiGPUProgramCachePtr& cache : m_aspProgramCaches) {
        if (cache) {
            cache->Load();
        }
    }
}

void NiFragmentMaterial::InstallStandardFallbacks() {}

// --- the shader cache and the failed keys -------------------------------------------------------

uint32_t NiFragmentMaterial::HashDescriptor(const NiMaterialDescriptor& descriptor) const
{
    // Each further word is added after multiplying by 33, with unsigned wraparound: words 1 and 2
    // give 35 before the next word. Equal descriptors must land in the same bucket, because
    // lookups search only that one.
    uint32_t hash = descriptor.GetWord(0);
    for (uint32_t word = 1; word < NiMaterialDescriptor::WORD_COUNT; ++word) {
        hash = hash * 33 + descriptor.GetWord(word);
    }
    return hash % BUCKET_COUNT;
}

// The hash only picks the bucket; IsEqual decides, so colliding descriptors stay apart. The cache
// keeps its reference to the result, so a caller that holds the shader past EmptyShaderCache needs
// its own.
NiShader* NiFragmentMaterial::FindCachedShader(const NiMaterialDescriptor& descriptor) const
{
    for (const NiShaderPtr& shader : m_akShaderCache[HashDescriptor(descriptor)]) {
        const NiFragmentShaderInstanceDescriptor* built =
            NiFragmentShaderInstanceDescriptor::Cast(shader->GetInstanceDescriptor());
        if (built && built->IsEqual(descriptor)) {
            return shader;
        }
    }
    return nullptr;
}

// Walks one bucket, so it finds only what AddFailedDescriptor stored under the same hash.
bool NiFragmentMaterial::IsDescriptorFailed(const NiMaterialDescriptor& descriptor) const
{
    for (const NiMaterialDescriptor& failed : m_akFailedDescriptors[HashDescriptor(descriptor)]) {
        if (failed.IsEqual(descriptor)) {
            return true;
        }
    }
    return false;
}

// Duplicates are not filtered: adding a key twice counts it twice in GetFailedDescriptorCount.
// EmptyShaderCache leaves these lists untouched.
void NiFragmentMaterial::AddFailedDescriptor(const NiMaterialDescriptor& descriptor)
{
    m_akFailedDescriptors[HashDescriptor(descriptor)].push_back(descriptor);
}

// Drops the cache's references only; a shader that is still referenced elsewhere lives on.
void NiFragmentMaterial::EmptyShaderCache()
{
    for (auto& bucket : m_akShaderCache) {
        bucket.clear();
    }
}

uint32_t NiFragmentMaterial::GetCachedShaderCount() const
{
    uint32_t count = 0;
    for (const auto& bucket : m_akShaderCache) {
        count += static_cast<uint32_t>(bucket.size());
    }
    return count;
}

uint32_t NiFragmentMaterial::GetFailedDescriptorCount() const
{
    uint32_t count = 0;
    for (const auto& bucket : m_akFailedDescriptors) {
        count += static_cast<uint32_t>(bucket.size());
    }
    return count;
}

// --- type names -------------------------------------------------------------------------------

namespace {

// Pairs a type name with the numeric code that GetTypeCode returns for it.
struct TypeNameCode {
    const char* m_pcName;
    uint32_t m_uiCode;
};

// int and uint share code 3, so the code alone cannot tell them apart.
constexpr TypeNameCode kTypeCodes[] = {
    {"float", 4},    {"float2", 5},   {"float3", 6}, {"float4", 7}, {"float3x3", 8},
    {"float4x4", 9}, {"sampler", 11}, {"int", 3},    {"uint", 3},   {"bool", 1},
};

} // namespace

// Case is ignored, so "FLOAT3" gives 6. Null and unknown names give 0, a code that no table entry
// uses.
uint32_t NiFragmentMaterial::GetTypeCode(const char* typeName) const
{
    if (!typeName) {
        return 0;
    }
    for (const TypeNameCode& entry : kTypeCodes) {
        if (strcasecmp(entry.m_pcName, typeName) == 0) {
            return entry.m_uiCode;
        }
    }
    return 0;
}

// Not an exact inverse of GetTypeCode: "uint" becomes 3 and comes back as "int", and code 10 gives
// "float4", whose own code is 7. Codes without a name give a default-constructed string.
NiSharedString NiFragmentMaterial::GetTypeName(uint32_t typeCode) const
{
    switch (typeCode) {
    case 1:
        return "bool";
    case 3:
        return "int";
    case 4:
        return "float";
    case 5:
        return "float2";
    case 6:
        return "float3";
    case 7:
    case 10:
        return "float4";
    case 8:
        return "float4x3";
    case 9:
        return "float4x4";
    case 11:
        return "sampler";
    default:
        return NiSharedString();
    }
}

// --- material operations ------------------------------------------------------------------------

bool NiFragmentMaterial::PrecacheDescriptor(const NiMaterialDescriptor& descriptor)
{
    // The shader itself is not handed out; the caller learns only whether there is one.
    return GetShaderForDescriptor(descriptor) != nullptr;
}

// Derives the descriptor through ComputeDescriptor just as GetCurrentShader does, so the same
// inputs lead to the same key later.
bool NiFragmentMaterial::PrecacheShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                        NiDynamicEffectState* effectState)
{
    NiMaterialDescriptor descriptor;
    if (!ComputeDescriptor(geometry, skin, propertyState, effectState, descriptor)) {
        return false;
    }
    return PrecacheDescriptor(descriptor);
}

// Recomputes the descriptor from the present state and compares it with the one the shader was
// built for. A null shader, a state without a descriptor, or a shader whose instance descriptor
// fails the cast counts as not current.
bool NiFragmentMaterial::IsShaderCurrent(NiShader* shader, NiGeometry* geometry, NiSkinInstance* skin,
                                         NiPropertyState* propertyState, NiDynamicEffectState* effectState, uint32_t)
{
    if (!shader) {
        return false;
    }
    NiMaterialDescriptor descriptor;
    if (!ComputeDescriptor(geometry, skin, propertyState, effectState, descriptor)) {
        return false;
    }
    const NiFragmentShaderInstanceDescriptor* built =
        NiFragmentShaderInstanceDescriptor::Cast(shader->GetInstanceDescriptor());
    return built && built->IsEqual(descriptor);
}

// Null when no descriptor can be computed for the state; otherwise the result is whatever
// GetShaderForDescriptor yields.
NiShaderPtr NiFragmentMaterial::GetCurrentShader(NiGeometry* geometry, NiSkinInstance* skin,
                                                 NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                                 uint32_t)
{
    NiMaterialDescriptor descriptor;
    if (!ComputeDescriptor(geometry, skin, propertyState, effectState, descriptor)) {
        return nullptr;
    }
    return GetShaderForDescriptor(descriptor);
}

void NiFragmentMaterial::UnloadShaders()
{
    // The shaders go first because they hold programs of the caches. The caches are cleared but
    // stay attached, so they can be filled again.
    EmptyShaderCache();
    for (const NiGPUProgramCachePtr& cache : m_aspProgramCaches) {
        if (cache) {
            cache->Clear();
        }
    }
}

// Reaches only the caches attached at this moment. AttachProgramCache does not pass a directory
// on, so a cache attached later needs another call.
void NiFragmentMaterial::SetWorkingDirectory(const char* directory)
{
    for (const NiGPUProgramCachePtr& cache : m_aspProgramCaches) {
        if (cache) {
            cache->SetWorkingDirectory(directory);
        }
    }
}
