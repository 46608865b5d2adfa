#pragma once
// The creator of programs written in shader assembly (".vsh", ".psh"): assembled with D3DX's
// assembler, which takes only the debug and no-validation flags of the compile flags.

#include "engine/dx9/NiD3DProgramCreator.h"

class NiD3DAssemblyProgramCreator : public NiD3DProgramCreator {
public:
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

    // --- added operations: the byte code into the creator's buffer ---
    virtual bool AssembleFile(const char* fileName, uint32_t errorCode);
    virtual bool AssembleText(const void* buffer, uint32_t size, uint32_t errorCode);

private:
    std::vector<unsigned char> m_kCode;
};
