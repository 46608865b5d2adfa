/*
 * Loads shader byte code that is already compiled, from a file or from memory, and wraps it in
 * vertex or pixel programs. ReadFile and CopyBuffer both check the code with
 * NiD3DByteCode::IsValid before it reaches m_kCode, because Direct3D takes byte code without a
 * length. The Create methods pass the version mark of their stage, then give m_kCode to the
 * inherited Make functions. That buffer is reused by each call, so calls on one creator must not
 * overlap.
 */
#include "engine/dx9/NiD3DCompiledProgramCreator.h"

#include "engine/dx9/NiD3DByteCode.h"
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <windows.h>

#include <cstdio>
#include <memory>

bool NiD3DCompiledProgramCreator::ReadFile(const char* fileName, uint32_t versionMark, uint32_t errorCode)
{
    // Cleared first, so each failure below leaves no code from an earlier program.
    m_kCode.clear();
    char path[MAX_PATH];
    if (!FindProgramFile(fileName, path, errorCode)) {
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    // Stays -1 when the file can't be opened or its end can't be reached, which the test below
    // treats like a failed ftell.
    long length = -1;
    if (file && std::fseek(file.get(), 0, SEEK_END) == 0) {
        length = std::ftell(file.get());
    }
    if (!file || length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        NiShaderRegistry::ReportError(1, errorCode, "Invalid shader file %s\n", path);
        return false;
    }
    // Read into a local buffer, so unchecked bytes never reach m_kCode. An empty file gets through
    // the read with 0 of 0 bytes and is then refused by IsValid, which wants at least 8.
    std::vector<unsigned char> code(static_cast<size_t>(length));
    // A short read or code that is not one whole token stream is as unusable as a missing file.
    if (std::fread(code.data(), 1, code.size(), file.get()) != code.size() ||
        !NiD3DByteCode::IsValid(code.data(), static_cast<uint32_t>(code.size()), versionMark)) {
        NiShaderRegistry::ReportError(1, errorCode, "Invalid shader file %s\n", path);
        return false;
    }
    // Hands over the checked bytes without copying them.
    m_kCode.swap(code);
    return true;
}

bool NiD3DCompiledProgramCreator::CopyBuffer(const void* buffer, uint32_t size, uint32_t versionMark,
                                             uint32_t errorCode)
{
    m_kCode.clear();
    if (!buffer || size == 0 || !NiD3DByteCode::IsValid(buffer, size, versionMark)) {
        NiShaderRegistry::ReportError(1, errorCode, "Invalid shader buffer\n");
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // Copies the whole given size, so the caller's buffer is not needed for the code afterwards.
    m_kCode.assign(bytes, bytes + size);
    return true;
}

NiD3DVertexShader* NiD3DCompiledProgramCreator::CreateVertexShaderFromFile(const char* fileName, const char* name,
                                                                           const char*, const char*,
                                                                           IDirect3DVertexDeclaration9* declaration,
                                                                           uint32_t usage, bool software,
                                                                           uint32_t errorCode)
{
    // The mark ties the file to its stage: a first token of 0xFFFE0300 has the upper half
    // 0xFFFE0000 and passes, while 0xFFFF0300, a pixel shader, is refused.
    if (!ReadFile(fileName, NiD3DByteCode::VERTEX_VERSION_MARK, errorCode)) {
        return nullptr;
    }
    return MakeVertexProgram(m_kCode, name, fileName, declaration, usage, software, this, errorCode);
}

NiD3DVertexShader* NiD3DCompiledProgramCreator::CreateVertexShaderFromBuffer(
    const void* buffer, uint32_t size, const char* name, const char*, const char*,
    IDirect3DVertexDeclaration9* declaration, uint32_t usage, bool software, uint32_t errorCode)
{
    if (!CopyBuffer(buffer, size, NiD3DByteCode::VERTEX_VERSION_MARK, errorCode)) {
        return nullptr;
    }
    // Code from memory has no file name to pass on.
    return MakeVertexProgram(m_kCode, name, nullptr, declaration, usage, software, this, errorCode);
}

NiD3DPixelShader* NiD3DCompiledProgramCreator::CreatePixelShaderFromFile(const char* fileName, const char* name,
                                                                         const char*, const char*,
                                                                         uint32_t errorCode)
{
    // The pixel mark turns vertex code away here, before a pixel program is made from it.
    if (!ReadFile(fileName, NiD3DByteCode::PIXEL_VERSION_MARK, errorCode)) {
        return nullptr;
    }
    return MakePixelProgram(m_kCode, name, fileName, this, errorCode);
}

NiD3DPixelShader* NiD3DCompiledProgramCreator::CreatePixelShaderFromBuffer(const void* buffer, uint32_t size,
                                                                           const char* name, const char*,
                                                                           const char*, uint32_t errorCode)
{
    if (!CopyBuffer(buffer, size, NiD3DByteCode::PIXEL_VERSION_MARK, errorCode)) {
        return nullptr;
    }
    return MakePixelProgram(m_kCode, name, nullptr, this, errorCode);
}
