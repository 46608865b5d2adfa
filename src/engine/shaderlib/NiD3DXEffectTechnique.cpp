/*
 * Carries one technique from its file record to a usable shader. InitFromDescription fills the
 * requirements, LinkEffect finds the handle and notes which passes have shaders, and AddParameter
 * collects parameters owned elsewhere. GetShader then validates the handle on the device,
 * switching vertex processing modes where allowed, and keeps the shader it makes for later calls.
 * The record must be loaded before GetShader runs, since the name drives the handle lookup and the
 * requirements give the bone count. ResetHandle undoes the link, and a later LinkEffect restores
 * it.
 */
#include "engine/shaderlib/NiD3DXEffectTechnique.h"

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/shaderlib/NiD3DXEffectFile.h"
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"
#include "engine/shaderlib/NiD3DXEffectShader.h"
#include "engine/shaderlib/NiD3DXEffectStateFilter.h"

namespace {

using Table = NiShaderMappingTable;

// The effect interface of a file's device effect (not counted), or null.
ID3DXEffect* DeviceEffectOf(const NiD3DXEffectFile* file)
{
    // The cast holds only for a device effect, so HasDeviceEffect is asked before GetEffect is
    // touched.
    return file && file->HasDeviceEffect() ? static_cast<ID3DXEffect*>(file->GetEffect()) : nullptr;
}

} // namespace

NiD3DXEffectTechnique::NiD3DXEffectTechnique() = default;

NiD3DXEffectTechnique::~NiD3DXEffectTechnique()
{
    NiShaderDescriptionBase::ReplaceText(m_pcName, nullptr);
    // The registry or a material may keep the shader longer: it must not reach back here.
    if (m_spShader) {
        m_spShader->SetTechnique(nullptr);
    }
    m_spShader = nullptr;
}

void NiD3DXEffectTechnique::InitFromDescription(const NiD3DXEffectTechniqueRecord& description)
{
    NiShaderDescriptionBase::ReplaceText(m_pcName, description.m_pcTechniqueName);
    m_uiImplementation = description.m_uiImplementation;
    // A fresh object is made on each call, so a requirement record already shared with a published
    // description is not altered.
    m_spRequirements = new NiShaderDescription();
    m_spRequirements->SetName(description.m_pcShaderName);
    m_spRequirements->SetDescription(description.m_pcDescription);
    m_spRequirements->AddPixelShaderVersion(description.m_uiPixelShaderVersion);
    m_spRequirements->AddVertexShaderVersion(description.m_uiVertexShaderVersion);
    m_spRequirements->AddUserVersion(description.m_uiUserVersion);
    m_spRequirements->AddPlatformFlags(NiShaderDescription::PLATFORM_DX9 | NiShaderDescription::PLATFORM_XENON);
    m_spRequirements->SetBonesPerPartition(description.m_uiBonesPerPartition);
    m_spRequirements->SetBinormalTangentMethod(description.m_uiNBTMethod);
    m_spRequirements->SetSoftwareVPFallback(description.m_bSoftwareVPFallback ? 1 : 0);
    m_spRequirements->SetSoftwareVPRequired(description.m_bSoftwareVPRequired ? 1 : 0);
    m_bUsesNiRenderState = description.m_bUsesNiRenderState;
    m_bUsesNiLightState = description.m_bUsesNiLightState;
    // The two software flags are also kept as plain members because GetShader decides from these,
    // not from the requirement record.
    m_bSoftwareVPRequired = description.m_bSoftwareVPRequired;
    m_bSoftwareVPFallback = description.m_bSoftwareVPFallback;
}

// Takes the first parameter that passes three tests: a bone-matrix id, room for a full partition,
// and use by this technique. With 20 bones per partition, an array of 16 matrices is passed over.
// The outputs are set first, so the defaults stand when nothing matches.
void NiD3DXEffectTechnique::FindBoneLayout(ID3DXEffect* effect, uint32_t& registers, bool& worldSpace)
{
    registers = 4;
    worldSpace = false;
    const uint32_t bones = m_spRequirements->GetBonesPerPartition();
    for (NiD3DXEffectParamBinding* parameter : m_kParameters) {
        const uint32_t id = parameter->GetPredefinedId();
        if (!Table::IsPredefinedIn(id, Table::PREDEFINED_BONE_MATRIX3, Table::PREDEFINED_SKIN_BONE_MATRIX4) ||
            parameter->GetElementCount() < bones) {
            continue;
        }
        // The effect is asked about this technique's handle, so a bone array that only another
        // technique reads cannot decide the layout.
        if (!effect->IsParameterUsed(parameter->GetHandle(), m_hHandle)) {
            continue;
        }
        // Three or four rows, in world or skin space.
        registers = (id == Table::PREDEFINED_BONE_MATRIX3 || id == Table::PREDEFINED_SKIN_BONE_MATRIX3) ? 3 : 4;
        worldSpace = id == Table::PREDEFINED_BONE_MATRIX3 || id == Table::PREDEFINED_BONE_MATRIX4;
        return;
    }
}

// A kept shader is returned at once, without validating again. Failures are not remembered, so the
// next request after a null result tries again.
NiD3DXEffectShader* NiD3DXEffectTechnique::GetShader(NiDX9Renderer* renderer)
{
    if (m_spShader) {
        return m_spShader;
    }
    ID3DXEffect* effect = DeviceEffectOf(m_pkFile);
    if (!m_hHandle || !effect || !renderer || !renderer->GetRenderState()) {
        return nullptr;
    }
    uint32_t registers = 4;
    bool worldSpace = false;
    const bool skinned = m_spRequirements->GetBonesPerPartition() != 0;
    if (skinned && !m_kParameters.empty()) {
        FindBoneLayout(effect, registers, worldSpace);
    }

    NiDX9RenderStateManager* manager = renderer->GetRenderState();
    const bool softwarePossible = renderer->GetSWVertexProcessing() || renderer->GetMixedVertexProcessing();
    const bool canSwitch = renderer->GetMixedVertexProcessing();
    // The mode found here is put back after validation. The early returns below come before the
    // first switch, so they have nothing to restore.
    const bool found = manager->GetSoftwareVertexProcessing();
    bool software = found;
    if (m_bSoftwareVPRequired) {
        // Required software needs a device that offers it, and either software mode already on or
        // a mixed device that can turn it on.
        if (!softwarePossible || (!software && !canSwitch)) {
            return nullptr;
        }
        software = true;
    } else if (m_bSoftwareVPFallback && software) {
        // A fallback technique met in software mode must first be tried in hardware, which only a
        // mixed device allows. With neither flag set, the mode found is the one tested.
        if (!canSwitch) {
            return nullptr;
        }
        software = false;  // hardware first
    }
    manager->SetSoftwareVertexProcessing(software);
    bool valid = SUCCEEDED(effect->ValidateTechnique(m_hHandle));
    // Second try, only after a hardware attempt failed. On a mixed device found in hardware mode,
    // a fallback technique is tested in hardware, then in software; the shader gets whichever mode
    // passed.
    if (!valid && m_bSoftwareVPFallback && canSwitch && !software) {
        software = true;
        manager->SetSoftwareVertexProcessing(true);
        valid = SUCCEEDED(effect->ValidateTechnique(m_hHandle));
    }
    manager->SetSoftwareVertexProcessing(found);
    if (!valid) {
        return nullptr;
    }

    // The filter is created with a reference count of 0, so the effect's own reference is what
    // keeps it alive.
    effect->SetStateManager(NiD3DXEffectStateFilter::GetInstance(renderer));
    m_spShader = new NiD3DXEffectShader();
    // The shader points back here without keeping the technique alive, which is why the destructor
    // clears this link.
    m_spShader->SetTechnique(this);
    const char* shaderName = m_spRequirements->GetName();
    m_spShader->SetName(NiSharedString(shaderName ? shaderName : ""));
    m_spShader->SetImplementation(m_uiImplementation);
    m_spShader->SetEffectImplementation(m_uiImplementation);
    m_spShader->SetUsesNiRenderState(m_bUsesNiRenderState);
    m_spShader->SetUsesNiLightState(m_bUsesNiLightState);
    m_spShader->SetSoftwareVertexProcessing(software);
    if (skinned) {
        m_spShader->SetBoneLayout(registers, worldSpace);
    }
    return m_spShader;
}

bool NiD3DXEffectTechnique::ReleaseShader()
{
    const bool held = m_spShader != nullptr;
    m_spShader = nullptr;
    return held;
}

// The shader object stays held, so GetShader still returns it. A null handle also makes the next
// LinkEffect that finds the technique read its passes again.
void NiD3DXEffectTechnique::ResetHandle()
{
    m_hHandle = nullptr;
    if (m_spShader) {
        m_spShader->ReleaseEffectResources();
    }
}

void NiD3DXEffectTechnique::LinkEffect(ID3DXEffect* effect)
{
    if (!effect) {
        return;
    }
    D3DXHANDLE handle = effect->GetTechniqueByName(m_pcName);
    // An unchanged handle means the pass data already read still applies.
    if (handle == m_hHandle) {
        return;
    }
    m_hHandle = handle;
    D3DXTECHNIQUE_DESC desc = {};
    const uint32_t passes = handle && SUCCEEDED(effect->GetTechniqueDesc(handle, &desc)) ? desc.Passes : 0;
    m_uiPassCount = passes;
    // Flags start at 0, so a pass whose description cannot be read counts as having no shaders.
    m_kVertexShaderPasses.assign(passes, 0);
    m_kPixelShaderPasses.assign(passes, 0);
    for (uint32_t i = 0; i < passes; ++i) {
        D3DXPASS_DESC passDesc = {};
        D3DXHANDLE pass = effect->GetPass(handle, i);
        if (pass && SUCCEEDED(effect->GetPassDesc(pass, &passDesc))) {
            m_kVertexShaderPasses[i] = passDesc.pVertexShaderFunction ? 1 : 0;
            m_kPixelShaderPasses[i] = passDesc.pPixelShaderFunction ? 1 : 0;
        }
    }
}

void NiD3DXEffectTechnique::AddParameter(NiD3DXEffectParamBinding* parameter)
{
    if (!parameter) {
        return;
    }
    m_kParameters.push_back(parameter);
    const uint32_t id = parameter->GetPredefinedId();
    if (Table::IsPredefinedIn(id, Table::PREDEFINED_TIME, Table::PREDEFINED_TIME_SIN_COS_TAN)) {
        m_bUsesTime = true;
    }
}

// The cursor is a single member shared by all callers: starting a second walk before the first has
// ended restarts the first one too.
NiD3DXEffectParamBinding* NiD3DXEffectTechnique::GetFirstParameter()
{
    m_uiParameterCursor = 0;
    return GetNextParameter();
}

NiD3DXEffectParamBinding* NiD3DXEffectTechnique::GetNextParameter()
{
    return m_uiParameterCursor < m_kParameters.size() ? m_kParameters[m_uiParameterCursor++] : nullptr;
}

bool NiD3DXEffectTechnique::HasVertexShader(uint32_t pass) const
{
    return pass < m_uiPassCount && pass < m_kVertexShaderPasses.size() && m_kVertexShaderPasses[pass] != 0;
}

// Passes flagged 1, 0 give false here and true from AnyPassHasVertexShader. With no passes the
// loop never runs, so the "all" tests give true and the "any" tests false.
bool NiD3DXEffectTechnique::AllPassesHaveVertexShaders() const
{
    for (uint8_t has : m_kVertexShaderPasses) {
        if (!has) {
            return false;
        }
    }
    return true;
}

bool NiD3DXEffectTechnique::AnyPassHasVertexShader() const
{
    for (uint8_t has : m_kVertexShaderPasses) {
        if (has) {
            return true;
        }
    }
    return false;
}

bool NiD3DXEffectTechnique::AllPassesHavePixelShaders() const
{
    for (uint8_t has : m_kPixelShaderPasses) {
        if (!has) {
            return false;
        }
    }
    return true;
}

bool NiD3DXEffectTechnique::AnyPassHasPixelShader() const
{
    for (uint8_t has : m_kPixelShaderPasses) {
        if (has) {
            return true;
        }
    }
    return false;
}
