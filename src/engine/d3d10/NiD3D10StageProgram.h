#pragma once
// What the vertex, geometry and pixel programs share: the Direct3D 10 shader object of their stage
// (one reference), released when the program is destroyed or its renderer data is dropped.

#include "engine/d3d10/NiD3D10ShaderProgram.h"

template <class Shader, NiGPUProgram::ProgramType Type>
class NiD3D10StageProgram : public NiD3D10ShaderProgram {
public:
    // Holds one reference to `code` and to `shader` (either may be null).
    NiD3D10StageProgram(ID3D10Blob* code, Shader* shader) : NiD3D10ShaderProgram(Type, code)
    {
        SetShader(shader);
    }
    ~NiD3D10StageProgram() override { SetShader(nullptr); }

    Shader* GetShader() const { return m_pkShader; }
    // Takes a reference to the new shader and releases the old one.
    void SetShader(Shader* shader)
    {
        if (shader) {
            shader->AddRef();
        }
        if (m_pkShader) {
            m_pkShader->Release();
        }
        m_pkShader = shader;
    }

    void DestroyRendererData() override { SetShader(nullptr); }

private:
    Shader* m_pkShader = nullptr;
};
