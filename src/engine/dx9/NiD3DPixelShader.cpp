/*
 * Owns one Direct3D pixel shader for a program whose constants go to fixed registers, releasing it
 * through the renderer and asking the factory to build it again when it is gone.
 */
#include "engine/dx9/NiD3DPixelShader.h"

#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"

NI_IMPLEMENT_RTTI(NiD3DPixelShader, NiD3DShaderProgram);

NiD3DPixelShader::NiD3DPixelShader(NiDX9Renderer* renderer) : NiD3DShaderProgram(renderer, PROGRAM_PIXEL) {}

NiD3DPixelShader::~NiD3DPixelShader()
{
    NiD3DShaderProgramFactory::UnregisterPixelShader(this);
    // Named explicitly because a derived part is already destroyed at this point; only this
    // class's shader is left to release.
    NiD3DPixelShader::ReleaseDeviceObject();
}

bool NiD3DPixelShader::SetShaderConstant(NiShaderConstantEntry* entry, const void* value, uint32_t registerCount)
{
    return SetAssembledConstant(entry, value, registerCount);
}

bool NiD3DPixelShader::SetShaderConstantArray(NiShaderConstantEntry* entry, const void* data, uint32_t elementCount,
                                              uint32_t registersPerElement, const uint16_t* indexList)
{
    return SetAssembledConstantArray(entry, data, elementCount, registersPerElement, indexList);
}

void NiD3DPixelShader::ReleaseDeviceObject()
{
    // Makes repeated calls harmless, such as the destructor's after an earlier explicit release.
    if (!m_pkShader) {
        return;
    }
    if (NiDX9Renderer* renderer = GetD3DRenderer()) {
        renderer->ReleasePixelShader(m_pkShader);
    } else {
        m_pkShader->Release();
    }
    m_pkShader = nullptr;
}

bool NiD3DPixelShader::RecreateDeviceObject()
{
    // A live shader counts as success, so nothing is created twice.
    return HasShaderHandle() || NiD3DShaderProgramFactory::RecreatePixelShader(this);
}
