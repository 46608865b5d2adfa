#pragma once
// A Direct3D 10 shader program: compiled code (a counted blob), its reflection when one was made,
// and the names of its constant buffers in the reflection's order (the index a constant map's
// buffer is bound at), and the creator that made it (which rebuilds its device shader). The
// vertex, geometry and pixel programs derive it.

#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiGPUProgram.h"

#include <d3d10.h>
#include <d3d10shader.h>

#include <cstdint>
#include <vector>

class NiD3D10ProgramCreator;

class NiD3D10ShaderProgram : public NiGPUProgram {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiD3D10ShaderProgram", below NiGPUProgram

    // Holds one reference to `code` (may be null).
    NiD3D10ShaderProgram(ProgramType type, ID3D10Blob* code);
    ~NiD3D10ShaderProgram() override;  // releases reflection and code

    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    const NiSharedString& GetName() const { return m_kName; }
    void SetName(const NiSharedString& name) { m_kName = name; }
    ID3D10Blob* GetCode() const { return m_pkCode; }
    ID3D10ShaderReflection* GetShaderReflection() const { return m_pkReflection; }

    // Swaps the held reflection (counted; null drops it). With `refresh` the constant-buffer names
    // are read anew from it: one per buffer the reflection describes.
    void SetShaderReflection(ID3D10ShaderReflection* reflection, bool refresh);
    // The name of constant buffer `index`; the null string past the end.
    NiSharedString GetConstantBufferName(uint32_t index) const;
    uint32_t GetConstantBufferCount() const { return static_cast<uint32_t>(m_kBufferNames.size()); }

    NiD3D10ProgramCreator* GetCreator() const { return m_pkCreator; }
    void SetCreator(NiD3D10ProgramCreator* creator) { m_pkCreator = creator; }

    // The device shader is dropped while the device is lost and made again from the kept code.
    virtual void DestroyRendererData() {}
    virtual bool RecreateRendererData() { return false; }

private:
    NiSharedString m_kName;
    ID3D10Blob* m_pkCode = nullptr;
    ID3D10ShaderReflection* m_pkReflection = nullptr;
    std::vector<NiSharedString> m_kBufferNames;
    NiD3D10ProgramCreator* m_pkCreator = nullptr;
};

using NiD3D10ShaderProgramPtr = NiPointer<NiD3D10ShaderProgram>;
