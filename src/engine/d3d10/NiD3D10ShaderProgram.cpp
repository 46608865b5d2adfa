/*
 * Keeps a program's compiled code and reflection alive through COM reference counts, and turns the
 * reflection into a list of constant-buffer names looked up by index.
 */
#include "engine/d3d10/NiD3D10ShaderProgram.h"

NI_IMPLEMENT_RTTI(NiD3D10ShaderProgram, NiGPUProgram);

NiD3D10ShaderProgram::NiD3D10ShaderProgram(ProgramType type, ID3D10Blob* code) : NiGPUProgram(type), m_pkCode(code)
{
    if (m_pkCode) {
        m_pkCode->AddRef();
    }
}

NiD3D10ShaderProgram::~NiD3D10ShaderProgram()
{
    SetShaderReflection(nullptr, false);
    if (m_pkCode) {
        m_pkCode->Release();
    }
}

void NiD3D10ShaderProgram::SetShaderReflection(ID3D10ShaderReflection* reflection, bool refresh)
{
    // The new reflection gains its reference before the old one loses its own, so passing the
    // reflection already held cannot destroy it.
    if (reflection) {
        reflection->AddRef();
    }
    if (m_pkReflection) {
        m_pkReflection->Release();
    }
    m_pkReflection = reflection;
    if (!refresh) {
        return;
    }
    m_kBufferNames.clear();
    D3D10_SHADER_DESC desc = {};
    if (!m_pkReflection || FAILED(m_pkReflection->GetDesc(&desc))) {
        return;
    }
    for (UINT i = 0; i < desc.ConstantBuffers; ++i) {
        ID3D10ShaderReflectionConstantBuffer* buffer = m_pkReflection->GetConstantBufferByIndex(i);
        D3D10_SHADER_BUFFER_DESC bufferDesc = {};
        const bool named = buffer && SUCCEEDED(buffer->GetDesc(&bufferDesc));
        // An unnamed buffer still takes a slot: if buffer 1 of 3 fails, buffer 2 keeps index 2.
        m_kBufferNames.emplace_back(named ? bufferDesc.Name : nullptr);
    }
}

NiSharedString NiD3D10ShaderProgram::GetConstantBufferName(uint32_t index) const
{
    return index < m_kBufferNames.size() ? m_kBufferNames[index] : NiSharedString();
}
