/*
 * Keeps the ordered pass list of a shader and walks it: FirstPass selects pass 0, and each
 * AdvancePass ends the current pass and moves on until it answers 0. Destroying and recreating
 * renderer data visit the same list and switch m_bInitialized.
 */
#include "engine/d3d10/NiD3D10Shader.h"

#include "engine/d3d10/NiD3D10Renderer.h"

NI_IMPLEMENT_RTTI(NiD3D10Shader, NiD3D10ShaderInterface);

NiD3D10Shader::NiD3D10Shader() = default;

NiD3D10Shader::~NiD3D10Shader() = default;

// --- structure ---

void NiD3D10Shader::SetPass(uint32_t index, NiD3D10Pass* pass)
{
    // Growing past the end fills the gap with null passes: SetPass(2, p) on an empty list leaves 0
    // and 1 null, so loops over the list test each pass.
    if (index >= m_kPasses.size()) {
        m_kPasses.resize(index + 1);
    }
    m_kPasses[index] = pass;
}

NiD3D10Pass* NiD3D10Shader::GetPass(uint32_t index) const
{
    return index < m_kPasses.size() ? m_kPasses[index].Get() : nullptr;
}

void NiD3D10Shader::SetBoneParameters(bool transposed, uint32_t registersPerBone, bool worldSpace)
{
    m_bTransposeBones = transposed;
    m_uiRegistersPerBone = registersPerBone;
    m_bWorldSpaceBones = worldSpace;
}

bool NiD3D10Shader::SetConfigurationFlag(bool usePropertyStates)
{
    m_bUsePropertyStates = usePropertyStates;
    return true;
}

// --- the pass loop ---

uint32_t NiD3D10Shader::FirstPass()
{
    m_uiCurrentPass = 0;
    m_spCurrentPass = GetPass(0);
    return GetPassCount();
}

uint32_t NiD3D10Shader::AdvancePass()
{
    // EndPass needs the index of the pass just drawn, so it runs before the increment.
    if (m_spCurrentPass) {
        m_spCurrentPass->EndPass(m_uiCurrentPass);
    }
    ++m_uiCurrentPass;
    if (m_uiCurrentPass < GetPassCount()) {
        m_spCurrentPass = m_kPasses[m_uiCurrentPass];
        // With 3 passes the successive answers are 2, 1 and 0.
        return GetPassCount() - m_uiCurrentPass;
    }
    m_spCurrentPass = nullptr;
    return 0;
}

// --- renderer data ---

void NiD3D10Shader::DestroyRendererData()
{
    for (const NiD3D10PassPtr& pass : m_kPasses) {
        for (uint32_t type = 0; pass && type < 3; ++type) {
            if (NiD3D10ShaderProgram* program = pass->GetProgram(type)) {
                program->DestroyRendererData();
            }
        }
    }
    m_bInitialized = false;
}

void NiD3D10Shader::RecreateRendererData()
{
    // Without a renderer the programs and m_bInitialized stay as they are.
    if (!NiD3D10Renderer::GetCurrentD3D10Renderer()) {
        return;
    }
    for (const NiD3D10PassPtr& pass : m_kPasses) {
        for (uint32_t type = 0; pass && type < 3; ++type) {
            if (NiD3D10ShaderProgram* program = pass->GetProgram(type)) {
                program->RecreateRendererData();
            }
        }
    }
    m_bInitialized = true;
}
