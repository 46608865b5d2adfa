/*
 * Creates the recording shaders the material tests inspect: a request is either refused with null,
 * or counted and answered with a new shader that receives the test's refusals, constant-map answer
 * and configurability.
 */
#include "FragmentTestRenderer.h"

#include "engine/main/image/NiPixelData.h"

namespace test {

NI_IMPLEMENT_RTTI(FragmentTestRenderer, NiRenderer);

FragmentTestRenderer::FragmentTestRenderer() = default;

FragmentTestRenderer::~FragmentTestRenderer() = default;

NiShaderDeclaration* FragmentTestRenderer::CreateShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount)
{
    return new NiShaderDeclaration(entriesPerStream, streamCount);
}

NiPointer<NiPixelData> FragmentTestRenderer::TakeScreenShot(const NiRect<uint32_t>*, const NiRenderTargetGroup*)
{
    return nullptr;
}

NiShader* FragmentTestRenderer::CreateFragmentShader(NiFragmentShaderInstanceDescriptor* descriptor)
{
    if (m_bFailShaderCreation || !descriptor) {
        return nullptr;
    }
    // Counted only past the refusal check, so a null descriptor or m_bFailShaderCreation leaves
    // the number unchanged.
    ++m_uiShadersMade;
    auto* shader = new RecordingFragmentShader(*descriptor);
    shader->m_kRefuse = m_kRefuse;
    shader->m_uiMapResult = m_uiMapResult;
    shader->m_bConfigurable = m_bConfigurable;
    return shader;
}

} // namespace test
