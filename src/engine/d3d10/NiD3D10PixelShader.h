#pragma once
// A Direct3D 10 pixel program: compiled code and the device's pixel shader made from it.

#include "engine/d3d10/NiD3D10StageProgram.h"

class NiD3D10PixelShader : public NiD3D10StageProgram<ID3D10PixelShader, NiGPUProgram::PROGRAM_PIXEL> {
    NI_DECLARE_RTTI

public:
    NiD3D10PixelShader(ID3D10Blob* code, ID3D10PixelShader* shader) : NiD3D10StageProgram(code, shader) {}

    // True at once while the device shader is held; else the creator makes it again from the code.
    bool RecreateRendererData() override;
};

using NiD3D10PixelShaderPtr = NiPointer<NiD3D10PixelShader>;
