// NiD3D10Renderer: members, matrices and the shader list.
#include "engine/d3d10/NiD3D10Renderer.h"

#include "engine/d3d10/NiD3D10ConstantBufferCache.h"
#include "engine/d3d10/NiD3D10DeviceState.h"
#include "engine/d3d10/NiD3D10RenderStateManager.h"
#include "engine/d3d10/NiD3D10ResourceManager.h"
#include "engine/main/math/NiTransformToMatrix.h"
#include "engine/main/math/NiTransform.h"

// Builds the renderer's helper objects around a device, holds one reference to that device, and
// takes the helpers down before giving the reference back. The static queries start from the
// engine's current renderer and check its run-time type before casting. The remaining methods are
// small updates of shared state: the capability record, the world matrix, and the shader list,
// which stores plain pointers and owns no shader.
NI_IMPLEMENT_RTTI(NiD3D10Renderer, NiRenderer);

NiD3D10Renderer::NiD3D10Renderer(ID3D10Device* device)
    : m_pkDevice(device),
      m_pkDeviceState(std::make_unique<NiD3D10DeviceState>(device)),
      m_pkRenderStateManager(std::make_unique<NiD3D10RenderStateManager>()),
      m_pkResourceManager(std::make_unique<NiD3D10ResourceManager>(device)),
      m_pkConstantBufferCache(std::make_unique<NiD3D10ConstantBufferCache>())
{
    if (m_pkDevice) {
        m_pkDevice->AddRef();
    }
}

NiD3D10Renderer::~NiD3D10Renderer()
{
    // Empties the list without deleting the shaders.
    m_kShaders.clear();
    m_pkConstantBufferCache.reset();
    m_pkResourceManager.reset();
    m_pkRenderStateManager.reset();
    m_pkDeviceState.reset();
    // Released last, so the device reference is still held while the helpers are destroyed.
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
}

NiD3D10Renderer* NiD3D10Renderer::GetCurrentD3D10Renderer()
{
    NiRenderer* renderer = NiRenderer::GetCurrent();
    return NiIsKindOfClass<NiD3D10Renderer>(renderer) ? static_cast<NiD3D10Renderer*>(renderer) : nullptr;
}

void NiD3D10Renderer::SetShaderCapabilities(const NSBSelectionCriteria& capabilities)
{
    // Works on a copy, leaving the caller's criteria unchanged; a target of 5 with a maximum of 4
    // is stored as 4.
    const auto lowered = [](NSBSelectionCriteria::Range range) {
        range.target = range.target > range.maximum ? range.maximum : range.target;
        return range;
    };
    m_kShaderCapabilities.vertex = lowered(capabilities.vertex);
    m_kShaderCapabilities.pixel = lowered(capabilities.pixel);
    m_kShaderCapabilities.user = lowered(capabilities.user);
    m_kShaderCapabilities.platforms = capabilities.platforms;
}

NSBSelectionCriteria NiD3D10Renderer::GetCurrentShaderCapabilities()
{
    const NiD3D10Renderer* renderer = GetCurrentD3D10Renderer();
    return renderer ? renderer->GetShaderCapabilities() : NSBSelectionCriteria{};
}

void NiD3D10Renderer::GetRangeValues(float& first, float& second) const
{
    first = m_afRangeValues[0];
    second = m_afRangeValues[1];
}

void NiD3D10Renderer::SetModelTransform(const NiTransform& transform)
{
    NiTransformToMatrix(m_afWorld, transform);
}

void NiD3D10Renderer::AddShader(NiD3D10ShaderInterface* shader)
{
    // Duplicates are not checked: a shader added twice is listed twice.
    m_kShaders.push_front(shader);
}

void NiD3D10Renderer::RemoveShader(NiD3D10ShaderInterface* shader)
{
    // Removes every entry equal to the pointer, and does nothing when there is none.
    m_kShaders.remove(shader);
}
