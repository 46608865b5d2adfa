/*
 * Ties a shader to a Direct3D 9 renderer and supplies neutral defaults for the operations a
 * renderer asks of its shaders. Derived classes override what they support; the program queries
 * answer false until they do.
 */
#include "engine/dx9/NiD3DShaderInterface.h"

#include "engine/dx9/NiD3DRendererFields.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderRegistry.h"

NI_IMPLEMENT_RTTI(NiD3DShaderInterface, NiShader);

NiD3DShaderInterface::~NiD3DShaderInterface()
{
    // The registry may not exist when a shader is destroyed, hence the test. The binding is
    // dropped afterwards, which releases the device.
    if (NiDX9ShaderRegistry* registry = NiDX9ShaderRegistry::GetDX9Instance()) {
        registry->ForgetShader(this);
    }
    SetD3DRenderer(nullptr);
}

void NiD3DShaderInterface::SetD3DRenderer(NiDX9Renderer* renderer)
{
    NiD3DSetRendererFields(renderer, m_pkD3DDevice, m_pkD3DRenderer, m_pkD3DRenderState);
}

NiShaderDeclaration* NiD3DShaderInterface::GetVertexDeclaration() const
{
    return nullptr;
}

void NiD3DShaderInterface::SetVertexDeclaration(NiShaderDeclaration*) {}

void NiD3DShaderInterface::HandleLostDevice() {}

void NiD3DShaderInterface::HandleResetDevice() {}

void NiD3DShaderInterface::ReleaseDeviceResources() {}

void NiD3DShaderInterface::RecreateDeviceResources() {}

bool NiD3DShaderInterface::AllPassesHaveVertexPrograms()
{
    return false;
}

bool NiD3DShaderInterface::AnyPassHasVertexProgram()
{
    return false;
}

bool NiD3DShaderInterface::AllPassesHavePixelPrograms()
{
    return false;
}

bool NiD3DShaderInterface::AnyPassHasPixelProgram()
{
    return false;
}
