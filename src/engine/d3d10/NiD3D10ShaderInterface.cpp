/*
 * Ties a shader's lifetime to the current renderer and the registry: construction adds it to the
 * renderer, destruction takes it out of both.
 */
#include "engine/d3d10/NiD3D10ShaderInterface.h"

#include "engine/d3d10/NiD3D10Renderer.h"
#include "engine/d3d10/NiD3D10ShaderRegistry.h"

NI_IMPLEMENT_RTTI(NiD3D10ShaderInterface, NiShader);

NiD3D10ShaderInterface* AsD3D10Shader(NiShader* shader)
{
    // A null shader or one of another type gives null, so callers can test the result instead of
    // checking the type first.
    return shader && NiD3D10ShaderInterface::ms_kRTTI.IsBaseOf(shader->GetType())
               ? static_cast<NiD3D10ShaderInterface*>(shader)
               : nullptr;
}

NiD3D10ShaderInterface::NiD3D10ShaderInterface()
{
    if (NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer()) {
        renderer->AddShader(this);
    }
}

NiD3D10ShaderInterface::~NiD3D10ShaderInterface()
{
    // The registry's map does not keep shaders alive: a destroyed one must not be answered again.
    if (NiD3D10ShaderRegistry* registry = NiD3D10ShaderRegistry::GetD3D10Instance()) {
        registry->ForgetShader(this);
    }
    if (NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer()) {
        renderer->RemoveShader(this);
    }
}
