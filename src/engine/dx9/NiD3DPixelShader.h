#pragma once
// A Direct3D 9 pixel program: the Direct3D pixel shader (owned: the creator hands over the
// reference creation returned). Constants go into the registers the entries name (assembled
// programs); NiD3DHLSLPixelShader finds them by name instead.

#include "engine/dx9/NiD3DShaderProgram.h"

class NiD3DPixelShader : public NiD3DShaderProgram {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiD3DPixelShader", below NiD3DShaderProgram

    explicit NiD3DPixelShader(NiDX9Renderer* renderer);
    ~NiD3DPixelShader() override;  // the shader goes back through the renderer
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    bool SetShaderConstant(NiShaderConstantEntry* entry, const void* value = nullptr,
                           uint32_t registerCount = 0) override;
    bool SetShaderConstantArray(NiShaderConstantEntry* entry, const void* data, uint32_t elementCount,
                                uint32_t registersPerElement, const uint16_t* indexList = nullptr) override;

    // --- the virtual operations added here, in their fixed order ---
    virtual IDirect3DPixelShader9* GetShaderHandle() const { return m_pkShader; }
    // Takes over the caller's reference; the old shader is not released (ReleaseDeviceObject does).
    virtual void SetShaderHandle(IDirect3DPixelShader9* shader) { m_pkShader = shader; }
    void ReleaseDeviceObject() override;  // the shader through the renderer; the handle cleared
    // The shader again from the kept code through the creator that made the program.
    bool RecreateDeviceObject() override;

    bool HasShaderHandle() const override { return m_pkShader != nullptr; }

private:
    IDirect3DPixelShader9* m_pkShader = nullptr;
};

using NiD3DPixelShaderPtr = NiPointer<NiD3DPixelShader>;
