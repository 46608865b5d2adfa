#pragma once
// The creator of programs written in HLSL (".hlsl"): compiles with D3DX's shader compiler (never its
// effect compiler), keeps the compiled code and constant table with the program, and rebuilds the
// constant table with the shader after a device reset. Also the creator through which the GPU
// program cache turns cached code back into programs (the compiled-buffer forms).

#include "engine/dx9/NiD3DProgramCreator.h"

#include <d3dx9shader.h>

class NiD3DHLSLProgramCreator : public NiD3DProgramCreator {
public:
    static NiD3DHLSLProgramCreator* GetInstance() { return ms_pkInstance; }
    NiD3DHLSLProgramCreator();
    ~NiD3DHLSLProgramCreator() override;

    NiD3DVertexShader* CreateVertexShaderFromFile(const char* fileName, const char* name, const char* entryPoint,
                                                  const char* target, IDirect3DVertexDeclaration9* declaration,
                                                  uint32_t usage, bool software, uint32_t errorCode) override;
    NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* buffer, uint32_t size, const char* name,
                                                    const char* entryPoint, const char* target,
                                                    IDirect3DVertexDeclaration9* declaration, uint32_t usage,
                                                    bool software, uint32_t errorCode) override;
    NiD3DPixelShader* CreatePixelShaderFromFile(const char* fileName, const char* name, const char* entryPoint,
                                                const char* target, uint32_t errorCode) override;
    NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* buffer, uint32_t size, const char* name,
                                                  const char* entryPoint, const char* target,
                                                  uint32_t errorCode) override;
    bool RecreateVertexShader(NiD3DVertexShader* program) override;
    bool RecreatePixelShader(NiD3DPixelShader* program) override;

    // --- added operations ---
    // Programs from already compiled code (a D3DX buffer); null without a report when the code has no
    // readable constant table.
    virtual NiD3DVertexShader* CreateVertexShaderFromCompiledBuffer(ID3DXBuffer* code, const char* name,
                                                                    const char* entryPoint, const char* target,
                                                                    IDirect3DVertexDeclaration9* declaration,
                                                                    uint32_t usage, bool software,
                                                                    uint32_t errorCode);
    virtual NiD3DPixelShader* CreatePixelShaderFromCompiledBuffer(ID3DXBuffer* code, const char* name,
                                                                  const char* entryPoint, const char* target,
                                                                  uint32_t errorCode);

private:
    // The program of compiled code and its constant table: the device shader, then the kept code,
    // names and table (and for vertex programs the declaration, usage and processing switch).
    NiD3DVertexShader* MakeVertexProgram(ID3DXBuffer* code, ID3DXConstantTable* table, const char* name,
                                         const char* fileName, const char* entryPoint, const char* target,
                                         IDirect3DVertexDeclaration9* declaration, uint32_t usage, bool software,
                                         uint32_t errorCode);
    NiD3DPixelShader* MakePixelProgram(ID3DXBuffer* code, ID3DXConstantTable* table, const char* name,
                                       const char* fileName, const char* entryPoint, const char* target,
                                       uint32_t errorCode);

    static NiD3DHLSLProgramCreator* ms_pkInstance;
};
