#pragma once
// The program creator for HLSL source: compiles through the runtime's compiler entry point (silent
// on failure: the error text is dropped), creates the device shader on the current Direct3D 10
// renderer's device and hands the code's reflection to the program. Without a current Direct3D 10
// renderer or its device every operation fails.

#include "engine/d3d10/NiD3D10ProgramCreator.h"

class NiD3D10HLSLProgramCreator : public NiD3D10ProgramCreator {
public:
    uint32_t GetCompileFlags() const override { return m_uiCompileFlags; }
    void SetCompileFlags(uint32_t flags) override { m_uiCompileFlags = flags; }

    bool CompileVertexShader(ID3D10Blob* source, const NiD3D10CompileRequest& request,
                             NiD3D10VertexShaderPtr& program) override;
    bool CreateVertexShader(ID3D10Blob* code, const NiD3D10CompileRequest& request,
                            NiD3D10VertexShaderPtr& program) override;
    bool CompileGeometryShader(ID3D10Blob* source, const NiD3D10CompileRequest& request,
                               const NiD3D10StreamOutput& streamOutput, NiD3D10GeometryShaderPtr& program) override;
    bool CreateGeometryShader(ID3D10Blob* code, const NiD3D10CompileRequest& request,
                              const NiD3D10StreamOutput& streamOutput, NiD3D10GeometryShaderPtr& program) override;
    bool CompilePixelShader(ID3D10Blob* source, const NiD3D10CompileRequest& request,
                            NiD3D10PixelShaderPtr& program) override;
    bool CreatePixelShader(ID3D10Blob* code, const NiD3D10CompileRequest& request,
                           NiD3D10PixelShaderPtr& program) override;
    bool RecreateVertexShader(NiD3D10VertexShader* program) override;
    bool RecreateGeometryShader(NiD3D10GeometryShader* program) override;
    bool RecreatePixelShader(NiD3D10PixelShader* program) override;

private:
    uint32_t m_uiCompileFlags = 0;
};
