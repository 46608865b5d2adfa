/*
 * Assembles shader source with D3DX and wraps the byte code in vertex or pixel programs. Each
 * Create method first calls AssembleFile or AssembleText, which leave the code in m_kCode, and
 * then hands that buffer to the inherited MakeVertexProgram or MakePixelProgram. The buffer is
 * shared by the four Create methods and replaced by the next call, so calls on one creator must
 * not overlap. When assembly fails, the result is null and no program is made.
 */
#include "engine/dx9/NiD3DAssemblyProgramCreator.h"

#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <d3dx9shader.h>
#include <windows.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// Gives null for a missing buffer, an empty one or an empty text, so callers have one test for
// "none reported". The text belongs to `errors` and is valid only while that buffer is held.
const char* ErrorText(ID3DXBuffer* errors)
{
    if (!errors || errors->GetBufferSize() == 0) {
        return nullptr;
    }
    const char* text = static_cast<const char*>(errors->GetBufferPointer());
    return *text ? text : nullptr;
}

// Copies the bytes, because the D3DX buffer is released when the caller's ComPtr goes out of
// scope.
void Keep(ID3DXBuffer* code, std::vector<unsigned char>& out)
{
    const auto* bytes = static_cast<const unsigned char*>(code->GetBufferPointer());
    out.assign(bytes, bytes + code->GetBufferSize());
}

} // namespace

bool NiD3DAssemblyProgramCreator::AssembleFile(const char* fileName, uint32_t errorCode)
{
    // Cleared before anything can fail, so a failed call never leaves the previous program's code
    // behind.
    m_kCode.clear();
    char path[MAX_PATH];
    if (!FindProgramFile(fileName, path, errorCode)) {
        return false;
    }
    ComPtr<ID3DXBuffer> code;
    ComPtr<ID3DXBuffer> errors;
    // The mask keeps the two lowest flag bits, the ones the assembler takes: combined flags of
    // 0x0B reach it as 0x03.
    const HRESULT result = D3DXAssembleShaderFromFileA(path, nullptr, nullptr, CombinedFlags() & 3u, &code, &errors);
    // The code pointer is tested as well as the result, since Keep dereferences it.
    if (FAILED(result) || !code) {
        const char* text = ErrorText(errors.Get());
        if (text) {
            NiShaderRegistry::ReportError(1, errorCode, "Failed to assemble shader %s\nError: %s\n", fileName, text);
        } else {
            NiShaderRegistry::ReportError(1, errorCode, "Failed to assemble shader %s\nError: NONE REPORTED\n",
                                          fileName);
        }
        return false;
    }
    Keep(code.Get(), m_kCode);
    return true;
}

bool NiD3DAssemblyProgramCreator::AssembleText(const void* buffer, uint32_t size, uint32_t errorCode)
{
    m_kCode.clear();
    // Refused before D3DX sees it; the buffer is already empty by then, as after any other
    // failure.
    if (!buffer || size == 0) {
        NiShaderRegistry::ReportError(1, errorCode, "Invalid shader buffer\n");
        return false;
    }
    ComPtr<ID3DXBuffer> code;
    ComPtr<ID3DXBuffer> errors;
    // The length is passed along, so the source text needs no terminating zero.
    const HRESULT result = D3DXAssembleShader(static_cast<const char*>(buffer), size, nullptr, nullptr,
                                              CombinedFlags() & 3u, &code, &errors);
    if (FAILED(result) || !code) {
        const char* text = ErrorText(errors.Get());
        if (text) {
            NiShaderRegistry::ReportError(1, errorCode, "Failed to assemble shader from memory\nError: %s\n", text);
        } else {
            NiShaderRegistry::ReportError(1, errorCode, "Failed to assemble shader from memory\nError: NONE REPORTED\n");
        }
        return false;
    }
    Keep(code.Get(), m_kCode);
    return true;
}

// The two unnamed parameters, entry point and target, are ignored: assembly source has no entry
// function and states its shader version itself.
NiD3DVertexShader* NiD3DAssemblyProgramCreator::CreateVertexShaderFromFile(const char* fileName, const char* name,
                                                                           const char*, const char*,
                                                                           IDirect3DVertexDeclaration9* declaration,
                                                                           uint32_t usage, bool software,
                                                                           uint32_t errorCode)
{
    if (!AssembleFile(fileName, errorCode)) {
        return nullptr;
    }
    // Passes the file name as the caller gave it, not the path that AssembleFile resolved.
    return MakeVertexProgram(m_kCode, name, fileName, declaration, usage, software, this, errorCode);
}

NiD3DVertexShader* NiD3DAssemblyProgramCreator::CreateVertexShaderFromBuffer(
    const void* buffer, uint32_t size, const char* name, const char*, const char*,
    IDirect3DVertexDeclaration9* declaration, uint32_t usage, bool software, uint32_t errorCode)
{
    if (!AssembleText(buffer, size, errorCode)) {
        return nullptr;
    }
    // Source from memory has no file, hence the null file name.
    return MakeVertexProgram(m_kCode, name, nullptr, declaration, usage, software, this, errorCode);
}

NiD3DPixelShader* NiD3DAssemblyProgramCreator::CreatePixelShaderFromFile(const char* fileName, const char* name,
                                                                         const char*, const char*,
                                                                         uint32_t errorCode)
{
    if (!AssembleFile(fileName, errorCode)) {
        return nullptr;
    }
    return MakePixelProgram(m_kCode, name, fileName, this, errorCode);
}

// Same path as the vertex variant, but a pixel program takes no vertex declaration, usage or
// software flag.
NiD3DPixelShader* NiD3DAssemblyProgramCreator::CreatePixelShaderFromBuffer(const void* buffer, uint32_t size,
                                                                           const char* name, const char*,
                                                                           const char*, uint32_t errorCode)
{
    if (!AssembleText(buffer, size, errorCode)) {
        return nullptr;
    }
    return MakePixelProgram(m_kCode, name, nullptr, this, errorCode);
}
