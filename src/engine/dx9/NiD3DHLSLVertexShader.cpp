#include "engine/dx9/NiD3DHLSLVertexShader.h"

#include "engine/dx9/NiDX9Check.h"

NI_IMPLEMENT_RTTI(NiD3DHLSLVertexShader, NiD3DVertexShader);

NiD3DHLSLVertexShader::NiD3DHLSLVertexShader(NiDX9Renderer* renderer) : NiD3DVertexShader(renderer) {}

NiD3DHLSLVertexShader::~NiD3DHLSLVertexShader()
{
    NiDX9Release(m_pkConstantTable);
}

uint32_t NiD3DHLSLVertexShader::GetVariableCount()
{
    return CountHLSLConstants(m_pkConstantTable);
}

const char* NiD3DHLSLVertexShader::GetVariableName(uint32_t index)
{
    return HLSLConstantName(m_pkConstantTable, index);
}

bool NiD3DHLSLVertexShader::SetShaderConstant(NiShaderConstantEntry* entry, const void* value, uint32_t registerCount)
{
    return SetHLSLConstant(m_pkConstantTable, "NiD3DHLSLVertexShader", entry, value, registerCount);
}

bool NiD3DHLSLVertexShader::SetShaderConstantArray(NiShaderConstantEntry* entry, const void* data,
                                                   uint32_t elementCount, uint32_t registersPerElement,
                                                   const uint16_t* indexList)
{
    return SetHLSLConstantArray(m_pkConstantTable, "NiD3DHLSLVertexShader", entry, data, elementCount,
                                registersPerElement, indexList);
}

void NiD3DHLSLVertexShader::ReleaseDeviceObject()
{
    NiDX9Release(m_pkConstantTable);
    NiD3DVertexShader::ReleaseDeviceObject();
}

void NiD3DHLSLVertexShader::SetConstantTable(ID3DXConstantTable* table)
{
    NiDX9Assign(m_pkConstantTable, table);
}
