/*
 * Hands constant lookups and writes to the base program's HLSL helpers, passing along the constant
 * table that this template owns on top of the base's Direct3D shader.
 */
#include "engine/dx9/NiD3DHLSLShader.h"

#include "engine/dx9/NiDX9Check.h"

template <class Program>
NiD3DHLSLShader<Program>::~NiD3DHLSLShader()
{
    // A virtual ReleaseDeviceObject call made from a base destructor no longer reaches this class,
    // so the table's reference has to be given up here.
    NiDX9Release(m_pkConstantTable);
}

template <class Program>
uint32_t NiD3DHLSLShader<Program>::GetVariableCount()
{
    return Program::CountHLSLConstants(m_pkConstantTable);
}

template <class Program>
const char* NiD3DHLSLShader<Program>::GetVariableName(uint32_t index)
{
    return Program::HLSLConstantName(m_pkConstantTable, index);
}

template <class Program>
bool NiD3DHLSLShader<Program>::SetShaderConstant(NiShaderConstantEntry* entry, const void* value,
                                                 uint32_t registerCount)
{
    return this->SetHLSLConstant(m_pkConstantTable, CLASS_NAME, entry, value, registerCount);
}

template <class Program>
bool NiD3DHLSLShader<Program>::SetShaderConstantArray(NiShaderConstantEntry* entry, const void* data,
                                                      uint32_t elementCount, uint32_t registersPerElement,
                                                      const uint16_t* indexList)
{
    return this->SetHLSLConstantArray(m_pkConstantTable, CLASS_NAME, entry, data, elementCount,
                                      registersPerElement, indexList);
}

template <class Program>
void NiD3DHLSLShader<Program>::ReleaseDeviceObject()
{
    NiDX9Release(m_pkConstantTable);
    Program::ReleaseDeviceObject();
}

template <class Program>
void NiD3DHLSLShader<Program>::SetConstantTable(ID3DXConstantTable* table)
{
    NiDX9Assign(m_pkConstantTable, table);
}

// The header declares both forms extern, so the member bodies are emitted only through these two
// lines. Another program type would need a line here as well as a place in the header's
// static_assert.
template class NiD3DHLSLShader<NiD3DVertexShader>;
template class NiD3DHLSLShader<NiD3DPixelShader>;
