#pragma once
// A vertex program compiled from HLSL; its body is NiD3DHLSLShader's.

#include "engine/dx9/NiD3DHLSLShader.h"

class NiD3DHLSLVertexShader : public NiD3DHLSLShader<NiD3DVertexShader> {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiD3DHLSLVertexShader", below NiD3DVertexShader

    explicit NiD3DHLSLVertexShader(NiDX9Renderer* renderer) : NiD3DHLSLShader(renderer) {}
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }
};

using NiD3DHLSLVertexShaderPtr = NiPointer<NiD3DHLSLVertexShader>;
