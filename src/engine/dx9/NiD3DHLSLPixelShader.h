#pragma once
// A pixel program compiled from HLSL: besides the Direct3D shader it keeps its entry point, its
// shader target and the compiled constant table, through which constants are found by name.
// Matrices are transposed on the way in (HLSL programs read them by columns); an array constant
// never takes more elements than the table gives it room for.

#include "engine/dx9/NiD3DPixelShader.h"

#include <d3dx9shader.h>

#include <string>

class NiD3DHLSLPixelShader : public NiD3DPixelShader {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiD3DHLSLPixelShader", below NiD3DPixelShader

    explicit NiD3DHLSLPixelShader(NiDX9Renderer* renderer);
    ~NiD3DHLSLPixelShader() override;  // releases the constant table
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    uint32_t GetVariableCount() override;              // constants of the table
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

private:
    std::string m_kEntryPoint;
    std::string m_kTarget;
    ID3DXConstantTable* m_pkConstantTable = nullptr;
};

using NiD3DHLSLPixelShaderPtr = NiPointer<NiD3DHLSLPixelShader>;
