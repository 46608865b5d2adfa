#pragma once
// The one body of the programs compiled from HLSL, over the vertex or the pixel program
// (NiD3DHLSLVertexShader, NiD3DHLSLPixelShader name the two and hold their run-time types): besides
// the Direct3D shader it keeps its entry point, its shader target and the compiled constant table,
// through which constants are found by name. Matrices are transposed on the way in (HLSL programs
// read them by columns); an array constant never takes more elements than the table gives it room
// for.

#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DVertexShader.h"

#include <d3dx9shader.h>

#include <string>
#include <type_traits>

template <class Program>
class NiD3DHLSLShader : public Program {
    static_assert(std::is_same_v<Program, NiD3DVertexShader> || std::is_same_v<Program, NiD3DPixelShader>);

public:
    ~NiD3DHLSLShader() override;  // releases the constant table

    uint32_t GetVariableCount() override;                  // constants of the table
    const char* GetVariableName(uint32_t index) override;  // null out of range
    // False without constant table or device, or for a name the table lacks.
    bool SetShaderConstant(NiShaderConstantEntry* entry, const void* value = nullptr,
                           uint32_t registerCount = 0) override;
    bool SetShaderConstantArray(NiShaderConstantEntry* entry, const void* data, uint32_t elementCount,
                                uint32_t registersPerElement, const uint16_t* indexList = nullptr) override;
    void ReleaseDeviceObject() override;  // the constant table too

    // --- the virtual operations added here, in their fixed order ---
    virtual const char* GetEntryPoint() const { return m_kEntryPoint.empty() ? nullptr : m_kEntryPoint.c_str(); }
    virtual void SetEntryPoint(const char* entryPoint) { m_kEntryPoint = entryPoint ? entryPoint : ""; }
    virtual const char* GetShaderTarget() const { return m_kTarget.empty() ? nullptr : m_kTarget.c_str(); }
    virtual void SetShaderTarget(const char* target) { m_kTarget = target ? target : ""; }
    virtual ID3DXConstantTable* GetConstantTable() const { return m_pkConstantTable; }
    virtual void SetConstantTable(ID3DXConstantTable* table);  // counted: the new gains, the old loses one

protected:
    explicit NiD3DHLSLShader(NiDX9Renderer* renderer) : Program(renderer) {}

private:
    // The named class, for the debug messages.
    static constexpr const char* CLASS_NAME =
        std::is_same_v<Program, NiD3DVertexShader> ? "NiD3DHLSLVertexShader" : "NiD3DHLSLPixelShader";

    std::string m_kEntryPoint;
    std::string m_kTarget;
    ID3DXConstantTable* m_pkConstantTable = nullptr;
};

// Both forms are made once, in NiD3DHLSLShader.cpp.
extern template class NiD3DHLSLShader<NiD3DVertexShader>;
extern template class NiD3DHLSLShader<NiD3DPixelShader>;
