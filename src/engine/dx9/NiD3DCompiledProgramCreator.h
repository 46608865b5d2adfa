#pragma once
// The creator of programs kept as compiled byte code (".vso", ".pso"). The code comes from disk, so it
// is checked to be a whole token stream of the right kind before Direct3D sees it.

#include "engine/dx9/NiD3DProgramCreator.h"

class NiD3DCompiledProgramCreator : public NiD3DProgramCreator {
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

    // --- added operations: the byte code into the creator's buffer, checked against `versionMark` ---
    virtual bool ReadFile(const char* fileName, uint32_t versionMark, uint32_t errorCode);
    virtual bool CopyBuffer(const void* buffer, uint32_t size, uint32_t versionMark, uint32_t errorCode);

private:
    std::vector<unsigned char> m_kCode;
};
