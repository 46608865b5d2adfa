/*
 * Picks a shader among techniques stored by implementation number and builds the description
 * published for them. GetShader sends an exact request to its slot and otherwise searches the
 * slots in order, remembering the winner in a pointer that does not count. GetShaderInfo merges
 * the techniques' requirements once and keeps the result, so the techniques should all be added
 * before it is first called.
 */
#include "engine/shaderlib/NiD3DXEffectTechniqueSet.h"

#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiD3DXEffectAttributeList.h"
#include "engine/shaderlib/NiD3DXEffectShader.h"

NiD3DXEffectTechniqueSet::NiD3DXEffectTechniqueSet(const char* name)
{
    NiShaderDescriptionBase::ReplaceText(m_pcName, name);
}

NiD3DXEffectTechniqueSet::~NiD3DXEffectTechniqueSet()
{
    m_kTechniques.clear();
    NiShaderDescriptionBase::ReplaceText(m_pcName, nullptr);
}

void NiD3DXEffectTechniqueSet::AddTechnique(NiD3DXEffectTechnique* technique)
{
    if (!technique) {
        return;
    }
    const uint32_t index = technique->GetImplementation();
    // Slots between the old end and the new index stay empty: adding implementation 5 to a set of
    // size 2 makes six slots, with 2 to 4 null. Loops over the slots must therefore skip nulls.
    if (index >= m_kTechniques.size()) {
        m_kTechniques.resize(static_cast<size_t>(index) + 1);
    }
    // The choice is an uncounted pointer, so it must be dropped before the assignment below
    // releases the technique it points to.
    if (m_kTechniques[index] && m_pkChosen == m_kTechniques[index]) {
        m_pkChosen = nullptr;
    }
    m_kTechniques[index] = technique;
}

NiD3DXEffectTechnique* NiD3DXEffectTechniqueSet::GetTechnique(uint32_t index) const
{
    return index < m_kTechniques.size() ? m_kTechniques[index].Get() : nullptr;
}

uint32_t NiD3DXEffectTechniqueSet::GetTechniqueCount() const
{
    uint32_t count = 0;
    for (const NiD3DXEffectTechniquePtr& technique : m_kTechniques) {
        count += technique ? 1 : 0;
    }
    return count;
}

NiD3DXEffectShader* NiD3DXEffectTechniqueSet::GetShader(NiDX9Renderer* renderer, uint32_t implementation)
{
    // A technique in the requested slot settles the request even when its shader is null; no other
    // implementation is tried in its place.
    if (NiD3DXEffectTechnique* technique = GetTechnique(implementation)) {
        return technique->GetShader(renderer);
    }
    if (m_pkChosen) {
        if (NiD3DXEffectShader* shader = m_pkChosen->GetShader(renderer)) {
            return shader;
        }
        m_pkChosen = nullptr;  // it no longer validates: look again
    }
    // Lower numbers win. With slot 0 empty, 1 failing and 2 validating, technique 2 is chosen and
    // the next such request goes straight to it.
    for (const NiD3DXEffectTechniquePtr& technique : m_kTechniques) {
        if (!technique) {
            continue;
        }
        if (NiD3DXEffectShader* shader = technique->GetShader(renderer)) {
            m_pkChosen = technique;
            shader->SetImplementation(NiShaderRegistry::DEFAULT_IMPLEMENTATION);
            return shader;
        }
    }
    return nullptr;
}

NiShaderInfo* NiD3DXEffectTechniqueSet::GetShaderInfo(NiD3DXEffectAttributeList& attributes)
{
    if (m_spShaderInfo) {
        return m_spShaderInfo;
    }
    m_spShaderInfo = new NiShaderInfo();
    m_spShaderInfo->SetName(m_pcName);
    if (NiD3DXEffectTechnique* first = GetTechnique(0)) {
        m_spShaderInfo->SetDescription(first->GetRequirements()->GetDescription());
    }
    // This counts filled slots, while the requirement records below are placed by slot number.
    // Techniques at 0 and 2 give a count of 2, with the second record at index 2.
    m_spShaderInfo->SetImplementationCount(GetTechniqueCount());
    for (NiShaderAttributeInfo* attribute = attributes.GetFirst(); attribute; attribute = attributes.GetNext()) {
        // Attributes are copied into objects of the description's own, unlike the requirement
        // records, which are shared with the techniques.
        NiShaderAttributeInfoPtr copy = new NiShaderAttributeInfo();
        copy->CopyFrom(*attribute);
        m_spShaderInfo->AddAttributeInfo(copy);
    }
    for (uint32_t i = 0; i < m_kTechniques.size(); ++i) {
        NiD3DXEffectTechnique* technique = m_kTechniques[i];
        if (!technique) {
            continue;
        }
        NiShaderDescription* requirements = technique->GetRequirements();
        // A minimum above the maximum marks a range with no version in it, which must not be
        // merged. Otherwise both ends are added.
        if (requirements->GetMinPixelShaderVersion() <= requirements->GetMaxPixelShaderVersion()) {
            m_spShaderInfo->AddPixelShaderVersion(requirements->GetMinPixelShaderVersion());
            m_spShaderInfo->AddPixelShaderVersion(requirements->GetMaxPixelShaderVersion());
        }
        if (requirements->GetMinVertexShaderVersion() <= requirements->GetMaxVertexShaderVersion()) {
            m_spShaderInfo->AddVertexShaderVersion(requirements->GetMinVertexShaderVersion());
            m_spShaderInfo->AddVertexShaderVersion(requirements->GetMaxVertexShaderVersion());
        }
        if (requirements->GetMinUserVersion() <= requirements->GetMaxUserVersion()) {
            m_spShaderInfo->AddUserVersion(requirements->GetMinUserVersion());
            m_spShaderInfo->AddUserVersion(requirements->GetMaxUserVersion());
        }
        m_spShaderInfo->AddPlatformFlags(requirements->GetPlatformFlags());
        // These four values are set, not merged, so the highest filled slot's values remain in the
        // summary. Each technique's own values stay readable through its requirement record.
        m_spShaderInfo->SetBonesPerPartition(requirements->GetBonesPerPartition());
        m_spShaderInfo->SetBinormalTangentMethod(requirements->GetBinormalTangentMethod());
        m_spShaderInfo->SetSoftwareVPFallback(requirements->GetSoftwareVPFallback());
        m_spShaderInfo->SetSoftwareVPRequired(requirements->GetSoftwareVPRequired());
        m_spShaderInfo->SetRequirementInfo(i, requirements);
    }
    return m_spShaderInfo;
}

void NiD3DXEffectTechniqueSet::ResetHandles()
{
    for (const NiD3DXEffectTechniquePtr& technique : m_kTechniques) {
        if (technique) {
            technique->ResetHandle();
        }
    }
}
