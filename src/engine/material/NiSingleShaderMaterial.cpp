/*
 * Ties a material to one shader name and answers requests for a shader or its vertex inputs. Both
 * requests go through ChooseShader, which tries the held shader first and falls back on the
 * registry; GetCurrentShader then also initialises what was retrieved. A held shader comes from
 * CreateFromShader or SetShader, never from a lookup, so once UnloadShaders drops it, requests go
 * by name alone.
 */
#include "engine/material/NiSingleShaderMaterial.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/render/NiVertexInputEntry.h"

NI_IMPLEMENT_RTTI(NiSingleShaderMaterial, NiMaterial);

NiMaterial* NiSingleShaderMaterial::Create(const char* shaderName, bool loadNow)
{
    const NiSharedString name(shaderName);
    // A live material of this name wins, and loadNow then has no effect.
    if (NiMaterial* material = NiMaterial::FindMaterial(name)) {
        return material;
    }
    return new NiSingleShaderMaterial(name, name, loadNow);
}

NiMaterial* NiSingleShaderMaterial::CreateFromShader(NiShader* shader, bool keepShader)
{
    if (!shader) {
        return nullptr;
    }
    // An existing material is returned unchanged: it takes up neither this shader nor keepShader.
    if (NiMaterial* material = NiMaterial::FindMaterial(shader->GetName())) {
        return material;
    }
    return new NiSingleShaderMaterial(shader->GetName(), shader, keepShader);
}

NiSingleShaderMaterial::NiSingleShaderMaterial(const NiSharedString& materialName, const NiSharedString& shaderName,
                                               bool loadNow)
    : NiMaterial(materialName), m_kShaderName(shaderName)
{
    NiShaderRegistry* registry = NiShaderRegistry::GetInstance();
    if (loadNow && registry) {
        // Loaded into the registry, not kept here.
        NiShaderPtr loaded = registry->RetrieveShader(m_kShaderName.CStr(), NiShaderRegistry::DEFAULT_IMPLEMENTATION,
                                                      false);
    }
}

// The shader must not be null, since the initialiser list already reads its name; CreateFromShader
// checks this first.
NiSingleShaderMaterial::NiSingleShaderMaterial(const NiSharedString& materialName, NiShader* shader, bool keepShader)
    : NiMaterial(materialName), m_kShaderName(shader->GetName()), m_spShader(shader), m_bKeepShader(keepShader)
{
    if (!shader->IsInitialized()) {
        shader->Initialize();
    }
}

NiSingleShaderMaterial::~NiSingleShaderMaterial()
{
    m_spShader = nullptr;
    m_kShaderName.Release();
}

NiShaderPtr NiSingleShaderMaterial::ChooseShader(uint32_t implementation)
{
    NiShaderRegistry* registry = NiShaderRegistry::GetInstance();
    if (m_spShader) {
        if (m_spShader->GetImplementation() == implementation) {
            return m_spShader;
        }
        // A held shader whose own number differs from DEFAULT_IMPLEMENTATION can still serve a
        // request for the default, but only if a registry is there to confirm it.
        if (implementation == NiShaderRegistry::DEFAULT_IMPLEMENTATION && registry &&
            registry->IsDefaultImplementation(m_spShader)) {
            return m_spShader;
        }
    }
    // Holding implementation 2 and asked for a non-default 3, the material comes here on every
    // such call, because the result is not stored in m_spShader.
    return registry ? registry->RetrieveShader(m_kShaderName.CStr(), implementation, true) : nullptr;
}

// --- NiMaterial operations ---

bool NiSingleShaderMaterial::IsShaderCurrent(NiShader* shader, NiGeometry*, NiSkinInstance*, NiPropertyState*,
                                             NiDynamicEffectState*, uint32_t)
{
    // Only names are compared, so a shader of the same name with another implementation also
    // counts as current.
    return shader && shader->GetName() == m_kShaderName;
}

NiShaderPtr NiSingleShaderMaterial::GetCurrentShader(NiGeometry*, NiSkinInstance*, NiPropertyState*,
                                                     NiDynamicEffectState*, uint32_t implementation)
{
    NiShaderPtr shader = ChooseShader(implementation);
    // Null and the held shader go back as they are; only a retrieved shader reaches the
    // initialisation below.
    if (!shader || shader == m_spShader) {
        return shader;
    }
    if (!shader->IsInitialized() && !shader->Initialize()) {
        return nullptr;
    }
    return shader;
}

bool NiSingleShaderMaterial::ListVertexInputs(NiGeometry*, uint32_t implementation, NiVertexInputEntry* entries)
{
    NiShaderPtr shader = ChooseShader(implementation);
    if (!shader) {
        // The array needs room for at least this end marker, even when no shader is found.
        entries[0].m_iUsageIndex = NiVertexInputEntry::USAGE_INDEX_END;
        return false;
    }
    return shader->GetVertexInputs(entries);
}

void NiSingleShaderMaterial::UnloadShaders()
{
    // Once dropped, the shader is put back only by SetShader.
    if (!m_bKeepShader) {
        m_spShader = nullptr;
    }
}
