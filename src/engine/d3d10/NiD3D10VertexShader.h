#pragma once
// A Direct3D 10 vertex program: compiled code and the device's vertex shader made from it.

#include "engine/d3d10/NiD3D10StageProgram.h"

class NiD3D10VertexShader : public NiD3D10StageProgram<ID3D10VertexShader, NiGPUProgram::PROGRAM_VERTEX> {
    NI_DECLARE_RTTI

public:
    NiD3D10VertexShader(ID3D10Blob* code, ID3D10VertexShader* shader) : NiD3D10StageProgram(code, shader) {}

    // True at once while the device shader is held; else the creator makes it again from the code.
    bool RecreateRendererData() override;
};

using NiD3D10VertexShaderPtr = NiPointer<NiD3D10VertexShader>;
