/*
 * Supplies the constant and device-object handling of a vertex program. Constants go straight to
 * the base's assembled-register functions, while the shader handle is dropped by
 * ReleaseDeviceObject and made again through the factory. RecreateDeviceObject does nothing but
 * report success while a handle is set, so a fresh shader needs ReleaseDeviceObject first.
 */
#include "engine/dx9/NiD3DVertexShader.h"

#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"

NI_IMPLEMENT_RTTI(NiD3DVertexShader, NiD3DShaderProgram);

NiD3DVertexShader::NiD3DVertexShader(NiDX9Renderer* renderer) : NiD3DShaderProgram(renderer, PROGRAM_VERTEX) {}

NiD3DVertexShader::~NiD3DVertexShader()
{
    NiD3DShaderProgramFactory::UnregisterVertexShader(this);
    // Named with its class because a destructor does not dispatch to overrides of derived classes,
    // whose parts are already gone.
    NiD3DVertexShader::ReleaseDeviceObject();
}

bool NiD3DVertexShader::SetShaderConstant(NiShaderConstantEntry* entry, const void* value, uint32_t registerCount)
{
    return SetAssembledConstant(entry, value, registerCount);
}

bool NiD3DVertexShader::SetShaderConstantArray(NiShaderConstantEntry* entry, const void* data, uint32_t elementCount,
                                               uint32_t registersPerElement, const uint16_t* indexList)
{
    return SetAssembledConstantArray(entry, data, elementCount, registersPerElement, indexList);
}

void NiD3DVertexShader::ReleaseDeviceObject()
{
    if (!m_pkShader) {
        return;
    }
    if (NiDX9Renderer* renderer = GetD3DRenderer()) {
        renderer->ReleaseVertexShader(m_pkShader);
    } else {
        m_pkShader->Release();
    }
    // Clearing the handle makes a second release harmless and lets HasShaderHandle report that a
    // new shader is needed.
    m_pkShader = nullptr;
}

bool NiD3DVertexShader::RecreateDeviceObject()
{
    return HasShaderHandle() || NiD3DShaderProgramFactory::RecreateVertexShader(this);
}
