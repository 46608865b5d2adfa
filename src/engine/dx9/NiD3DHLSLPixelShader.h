#pragma once
// A pixel program compiled from HLSL; its body is NiD3DHLSLShader's.

#include "engine/dx9/NiD3DHLSLShader.h"

class NiD3DHLSLPixelShader : public NiD3DHLSLShader<NiD3DPixelShader> {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiD3DHLSLPixelShader", below NiD3DPixelShader

    explicit NiD3DHLSLPixelShader(NiDX9Renderer* renderer) : NiD3DHLSLShader(renderer) {}
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }
};

using NiD3DHLSLPixelShaderPtr = NiPointer<NiD3DHLSLPixelShader>;
