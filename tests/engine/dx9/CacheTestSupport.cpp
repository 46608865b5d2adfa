/*
 * Lets cache tests count requests to compile HLSL and build cache files byte by byte. While a
 * CountingHlslCreator lives, it stands in the factory for "hlsl", counts each request and forwards
 * it to the library's creator; a count that doesn't move means that no compile was asked for.
 * CompileMain yields code that CacheFileBuilder can place in an entry after the header its
 * constructor writes. MakeUniform and CacheFileBuilder::Program spell out the same uniform values
 * separately, so they have to change together.
 */
#include "CacheTestSupport.h"

#include "support/d3d9/HlslProgram.h"

#include <cstring>

namespace test {

CountingHlslCreator::CountingHlslCreator()
{
    NiD3DShaderProgramFactory::RegisterCreator("hlsl", this);
}

CountingHlslCreator::~CountingHlslCreator()
{
    // The factory was given this object's address, so it is taken out before the object is gone.
    // The second call then puts the library's creator back for tests that run later in the same
    // process.
    NiD3DShaderProgramFactory::UnregisterCreator(this);
    NiD3DShaderProgramFactory::RegisterCreator("hlsl", NiD3DHLSLProgramCreator::GetInstance());
}

NiD3DVertexShader* CountingHlslCreator::CreateVertexShaderFromFile(const char* fileName, const char* name,
                                                                   const char* entryPoint, const char* target,
                                                                   IDirect3DVertexDeclaration9* declaration,
                                                                   uint32_t usage, bool software, uint32_t errorCode)
{
    // Counted before forwarding, so a compile that fails counts too.
    ++m_uiCompiles;
    return NiD3DHLSLProgramCreator::GetInstance()->CreateVertexShaderFromFile(fileName, name, entryPoint, target,
                                                                              declaration, usage, software, errorCode);
}

NiD3DVertexShader* CountingHlslCreator::CreateVertexShaderFromBuffer(const void* buffer, uint32_t size,
                                                                     const char* name, const char* entryPoint,
                                                                     const char* target,
                                                                     IDirect3DVertexDeclaration9* declaration,
                                                                     uint32_t usage, bool software, uint32_t errorCode)
{
    // Adds to the same total as the file variant; tests see one sum over vertex and pixel
    // programs, from files and from buffers.
    ++m_uiCompiles;
    return NiD3DHLSLProgramCreator::GetInstance()->CreateVertexShaderFromBuffer(
        buffer, size, name, entryPoint, target, declaration, usage, software, errorCode);
}

NiD3DPixelShader* CountingHlslCreator::CreatePixelShaderFromFile(const char* fileName, const char* name,
                                                                 const char* entryPoint, const char* target,
                                                                 uint32_t errorCode)
{
    ++m_uiCompiles;
    return NiD3DHLSLProgramCreator::GetInstance()->CreatePixelShaderFromFile(fileName, name, entryPoint, target,
                                                                             errorCode);
}

NiD3DPixelShader* CountingHlslCreator::CreatePixelShaderFromBuffer(const void* buffer, uint32_t size,
                                                                   const char* name, const char* entryPoint,
                                                                   const char* target, uint32_t errorCode)
{
    ++m_uiCompiles;
    return NiD3DHLSLProgramCreator::GetInstance()->CreatePixelShaderFromBuffer(buffer, size, name, entryPoint,
                                                                               target, errorCode);
}

NiMaterialResourcePtr MakeUniform(const char* type, const char* variable)
{
    NiMaterialResourcePtr uniform = new NiMaterialResource();
    uniform->SetType(type);
    uniform->SetSemantic("WorldViewProj");
    uniform->SetLabel("World");
    uniform->SetVariable(variable);
    uniform->SetDefaultValue("(0.0)");
    uniform->SetCount(1);
    // Source, extra index and object type get different numbers, so a reader or writer that swaps
    // two of these fields gives a visible difference.
    uniform->SetSource(2);
    uniform->SetExtraIndex(3);
    uniform->SetObjectType(4);
    return uniform;
}

std::vector<unsigned char> CompileMain(const char* source, const char* profile)
{
    const HlslProgram program = CompileHlslProgram(source, "Main", profile);
    // Any compiler message counts as failure, even a warning beside usable code.
    if (!program.result.Succeeded() || !program.result.errors.empty() || !program.code) {
        return {};
    }
    const auto* bytes = static_cast<const unsigned char*>(program.code->GetBufferPointer());
    // The bytes are copied because the compiled program is local to this function.
    return {bytes, bytes + program.code->GetBufferSize()};
}

CacheFileBuilder::CacheFileBuilder(const char* profile, uint32_t version)
{
    // The text has 23 characters, so 24 leaves room for a closing zero. The byte 1 and the version
    // follow directly, which puts the first string at offset 24 + 1 + 4 = 29.
    m_kWriter.FixedText("NiGPUProgram Cache File", 24).U8(1).U32(version);
    Str("DX9").Str("hlsl").Str(profile);
    m_uiHeaderSize = m_kWriter.Size();
    // The end of the header is the first boundary: a file cut there is whole and has no entries.
    m_kBoundaries.push_back(m_uiHeaderSize);
}

// The length includes the closing zero: "DX9" is written as the number 4 and then 4 bytes. Null
// writes the length 0 and no text bytes.
CacheFileBuilder& CacheFileBuilder::Str(const char* text)
{
    if (!text) {
        m_kWriter.U32(0);
        return *this;
    }
    return StrLength(static_cast<uint32_t>(std::strlen(text) + 1), text);
}

// The length is not compared with the text, which is written whole with its closing zero. A test
// can thus make a file whose length field disagrees with what follows. The text must not be null
// here.
CacheFileBuilder& CacheFileBuilder::StrLength(uint32_t length, const char* text)
{
    m_kWriter.U32(length);
    m_kWriter.Bytes(text, std::strlen(text) + 1);
    return *this;
}

CacheFileBuilder& CacheFileBuilder::U32(uint32_t value)
{
    m_kWriter.U32(value);
    return *this;
}

CacheFileBuilder& CacheFileBuilder::U8(uint8_t value)
{
    m_kWriter.U8(value);
    return *this;
}

CacheFileBuilder& CacheFileBuilder::Bytes(const std::vector<unsigned char>& bytes)
{
    m_kWriter.Bytes(bytes.data(), bytes.size());
    return *this;
}

// Records the size reached so far. It has to follow the last field of an entry, or Boundaries
// would name a place inside one.
CacheFileBuilder& CacheFileBuilder::EndEntry()
{
    m_kBoundaries.push_back(m_kWriter.Size());
    return *this;
}

CacheFileBuilder& CacheFileBuilder::Program(uint32_t stamp, const char* name, const char* className,
                                            const std::vector<unsigned char>& code,
                                            const std::vector<std::string>& variables)
{
    // The byte 0 after the name marks an entry that holds a program; Failure writes 1 there. The
    // code size goes before the code, as the variable count goes before the variables.
    U32(stamp).Str(name).U8(0).Str(className).U32(static_cast<uint32_t>(code.size())).Bytes(code);
    U32(static_cast<uint32_t>(variables.size()));
    for (const std::string& variable : variables) {
        Str("float4x4").Str("WorldViewProj").Str("World").Str(variable.c_str()).Str("(0.0)");
        // Count, source, extra index and object type, with the same numbers as MakeUniform sets.
        U32(1).U32(2).U32(3).U32(4);
    }
    return EndEntry();
}

// The entry ends right after the byte 1, with no class name, code or uniforms. For the name "a"
// that makes 4 + (4 + 2) + 1 = 11 bytes.
CacheFileBuilder& CacheFileBuilder::Failure(uint32_t stamp, const char* name)
{
    return U32(stamp).Str(name).U8(1).EndEntry();
}

} // namespace test
