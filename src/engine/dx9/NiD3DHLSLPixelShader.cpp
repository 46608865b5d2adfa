#include "engine/dx9/NiD3DHLSLPixelShader.h"

#include "engine/dx9/NiDX9Check.h"

NI_IMPLEMENT_RTTI(NiD3DHLSLPixelShader, NiD3DPixelShader);

NiD3DHLSLPixelShader::NiD3DHLSLPixelShader(NiDX9Renderer* renderer) : NiD3DPixelShader(renderer) {}

NiD3DHLSLPixelShader::~NiD3DHLSLPixelShader()
{
    NiDX9Release(m_pkConstantTable);
}

uint32_t NiD3DHLSLPixelShader::GetVariableCount()
{
    return CountHLSLConstants(m_pkConstantTable);
}

const char* NiD3DHLSLPixelShader::GetVariableName(uint32_t index)
{
    return HLSLConstantName(m_pkConstantTable, index);
}

bool NiD3DHLSLPixelShader::SetShaderConstant(NiShaderConstantEntry* entry, const void* value, uint32_t registerCount)
{
    return SetHLSLConstant(m_pkConstantTable, "NiD3DHLSLPixelShader", entry, value, registerCount);
}

bool NiD3DHLSLPixelShader::SetShaderConstantArray(NiShaderConstantEntry* entry, const void* data,
                                                   uint32_t elementCount, uint32_t registersPerElement,
                                                   const uint16_t* indexList)
{
    return SetHLSLConstantArray(m_pkConstantTable, "NiD3DHLSLPixelShader", entry, data, elementCount,
                                registersPerElement, indexList);
}

void NiD3DHLSLPixelShader::ReleaseDeviceObject()
{
    NiDX9Release(m_pkConstantTable);
    NiD3DPixelShader::ReleaseDeviceObject();
}

void NiD3DHLSLPixelShader::SetConstantTable(ID3DXConstantTable* table)
{
    NiDX9Assign(m_pkConstantTable, table);
}
