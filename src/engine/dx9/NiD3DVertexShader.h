#pragma once
// A Direct3D 9 vertex program: the Direct3D vertex shader (owned: the creator hands over the
// reference creation returned), its vertex declaration, whether it runs with software vertex
// processing, and a usage value the creators keep. Constants go into the registers the entries
// name (assembled programs); NiD3DHLSLVertexShader finds them by name instead.

#include "engine/dx9/NiD3DShaderProgram.h"

class NiD3DVertexShader : public NiD3DShaderProgram {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiD3DVertexShader", below NiD3DShaderProgram

    explicit NiD3DVertexShader(NiDX9Renderer* renderer);
    ~NiD3DVertexShader() override;  // the shader goes back through the renderer
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    bool SetShaderConstant(NiShaderConstantEntry* entry, const void* value = nullptr,
                           uint32_t registerCount = 0) override;
    bool SetShaderConstantArray(NiShaderConstantEntry* entry, const void* data, uint32_t elementCount,
                                uint32_t registersPerElement, const uint16_t* indexList = nullptr) override;

    // --- the virtual operations added here, in their fixed order ---
    virtual uint32_t GetUsage() const { return m_uiUsage; }
    virtual void SetUsage(uint32_t usage) { m_uiUsage = usage; }
    virtual IDirect3DVertexShader9* GetShaderHandle() const { return m_pkShader; }
    // Takes over the caller's reference; the old shader is not released (ReleaseDeviceObject does).
    virtual void SetShaderHandle(IDirect3DVertexShader9* shader) { m_pkShader = shader; }
    virtual IDirect3DVertexDeclaration9* GetDeclaration() const { return m_pkDeclaration; }
    virtual void SetDeclaration(IDirect3DVertexDeclaration9* declaration) { m_pkDeclaration = declaration; }
    virtual bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }
    virtual void SetSoftwareVertexProcessing(bool software) { m_bSoftwareVertexProcessing = software; }
    void ReleaseDeviceObject() override;  // the shader through the renderer; the handle cleared
    // The shader again from the kept code through the creator that made the program.
    bool RecreateDeviceObject() override;

    bool HasShaderHandle() const override { return m_pkShader != nullptr; }

private:
    bool m_bSoftwareVertexProcessing = false;
    uint32_t m_uiUsage = 0;
    IDirect3DVertexShader9* m_pkShader = nullptr;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;  // as given at creation, not counted
};

using NiD3DVertexShaderPtr = NiPointer<NiD3DVertexShader>;
