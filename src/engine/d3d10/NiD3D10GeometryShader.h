#pragma once
// A Direct3D 10 geometry program: compiled code, the device's geometry shader made from it and the
// stream-output declaration it was made with (entries, count, output stride; all empty when it
// streams nothing out).

#include "engine/d3d10/NiD3D10StageProgram.h"

#include <vector>

class NiD3D10GeometryShader : public NiD3D10StageProgram<ID3D10GeometryShader, NiGPUProgram::PROGRAM_GEOMETRY> {
    NI_DECLARE_RTTI

public:
    NiD3D10GeometryShader(ID3D10Blob* code, ID3D10GeometryShader* shader) : NiD3D10StageProgram(code, shader) {}

    bool RecreateRendererData() override;

    // A different count drops the held declaration first; nothing more is kept when entries, count
    // or stride is 0.
    void SetStreamOutputDeclaration(const D3D10_SO_DECLARATION_ENTRY* entries, uint32_t count, uint32_t stride);
    const D3D10_SO_DECLARATION_ENTRY* GetStreamOutputEntries() const
    {
        return m_kEntries.empty() ? nullptr : m_kEntries.data();
    }
    uint32_t GetStreamOutputEntryCount() const { return m_uiEntryCount; }
    uint32_t GetStreamOutputStride() const { return m_uiStride; }
    bool HasStreamOutput() const { return !m_kEntries.empty() && m_uiEntryCount && m_uiStride; }

private:
    std::vector<D3D10_SO_DECLARATION_ENTRY> m_kEntries;
    uint32_t m_uiEntryCount = 0;
    uint32_t m_uiStride = 0;
};

using NiD3D10GeometryShaderPtr = NiPointer<NiD3D10GeometryShader>;
