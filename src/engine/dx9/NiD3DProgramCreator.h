#pragma once
// Builds vertex and pixel programs of one kind of program file (HLSL text, assembly text, compiled
// byte code) from a file or from memory, and rebuilds their Direct3D shaders from the kept byte code
// after a device reset. The program factory picks the creator by the file's extension.
//
// Process-wide: the renderer (and its device, counted) every new program is made for, and extra
// compile flags combined with every creator's own. Failures go to NiShaderRegistry::ReportError with
// code 1 and the caller's error code; the partly built program is deleted.

#include <d3d9.h>

#include <cstdint>
#include <vector>

class NiD3DPixelShader;
class NiD3DVertexShader;
class NiDX9Renderer;

class NiD3DProgramCreator {
public:
    virtual ~NiD3DProgramCreator() = default;

    // --- operations in their fixed order ---
    virtual uint32_t GetCompileFlags() const { return m_uiCompileFlags; }
    virtual void SetCompileFlags(uint32_t flags) { m_uiCompileFlags = flags; }
    virtual NiD3DVertexShader* CreateVertexShaderFromFile(const char* fileName, const char* name,
                                                          const char* entryPoint, const char* target,
                                                          IDirect3DVertexDeclaration9* declaration, uint32_t usage,
                                                          bool software, uint32_t errorCode) = 0;
    virtual NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* buffer, uint32_t size, const char* name,
                                                            const char* entryPoint, const char* target,
                                                            IDirect3DVertexDeclaration9* declaration,
                                                            uint32_t usage, bool software, uint32_t errorCode) = 0;
    virtual NiD3DPixelShader* CreatePixelShaderFromFile(const char* fileName, const char* name,
                                                        const char* entryPoint, const char* target,
                                                        uint32_t errorCode) = 0;
    virtual NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* buffer, uint32_t size, const char* name,
                                                          const char* entryPoint, const char* target,
                                                          uint32_t errorCode) = 0;
    // The Direct3D shader again from the program's code; false without code or when creation fails.
    virtual bool RecreateVertexShader(NiD3DVertexShader* program);
    virtual bool RecreatePixelShader(NiD3DPixelShader* program);

    // --- process-wide binding ---
    static void SetD3DRenderer(NiDX9Renderer* renderer);  // null lets the device go
    static NiDX9Renderer* GetD3DRenderer() { return ms_pkD3DRenderer; }
    static IDirect3DDevice9* GetD3DDevice() { return ms_pkD3DDevice; }
    static uint32_t GetExtraCompileFlags() { return ms_uiExtraFlags; }
    static void SetExtraCompileFlags(uint32_t flags) { ms_uiExtraFlags = flags; }

protected:
    NiD3DProgramCreator() = default;

    uint32_t CombinedFlags() const { return m_uiCompileFlags | ms_uiExtraFlags; }

    // Finds the program file through the factory's directories into `path` (MAX_PATH bytes);
    // reports "Invalid shader file name\n" or "Failed to find shader program file %s\n".
    static bool FindProgramFile(const char* fileName, char* path, uint32_t errorCode);

    // Programs from finished byte code (the assembly and compiled creators): the Direct3D shader is
    // created, the code copied into the program. `fileName` may be null.
    static NiD3DVertexShader* MakeVertexProgram(const std::vector<unsigned char>& code, const char* name,
                                                const char* fileName, IDirect3DVertexDeclaration9* declaration,
                                                uint32_t usage, bool software, NiD3DProgramCreator* creator,
                                                uint32_t errorCode);
    static NiD3DPixelShader* MakePixelProgram(const std::vector<unsigned char>& code, const char* name,
                                              const char* fileName, NiD3DProgramCreator* creator,
                                              uint32_t errorCode);
    // The Direct3D shaders from code; null after the two reports when Direct3D refuses.
    static IDirect3DVertexShader9* CreateVertexHandle(const void* code, const char* name, uint32_t errorCode);
    static IDirect3DPixelShader9* CreatePixelHandle(const void* code, const char* name, uint32_t errorCode);

    uint32_t m_uiCompileFlags = 0;

private:
    static NiDX9Renderer* ms_pkD3DRenderer;
    static IDirect3DDevice9* ms_pkD3DDevice;  // counted
    static uint32_t ms_uiExtraFlags;
};
