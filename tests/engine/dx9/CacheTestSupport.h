#pragma once
// Helpers of the program-cache tests: a creator for ".hlsl" files that counts compiles and hands
// them to the library's HLSL creator, installed while it lives; program cache files built byte by
// byte; uniforms.

#include "support/ByteWriter.h"

#include "engine/dx9/NiD3DHLSLProgramCreator.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/main/render/NiMaterialResource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

class CountingHlslCreator : public NiD3DProgramCreator {
public:
    CountingHlslCreator();   // takes over the "hlsl" extension
    ~CountingHlslCreator() override;  // gives it back to the library's HLSL creator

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

    uint32_t m_uiCompiles = 0;
};

// A uniform as the program writer makes them: semantic "WorldViewProj", label "World", default
// "(0.0)", count 1 and the three further values 2, 3, 4.
NiMaterialResourcePtr MakeUniform(const char* type, const char* variable);

// The compiled code of an HLSL text (entry point "Main"); empty when it did not compile cleanly.
std::vector<unsigned char> CompileMain(const char* source, const char* profile);

// A cache file, field by field; Boundaries() are the sizes at which a whole number of entries ends.
class CacheFileBuilder {
public:
    // Header with `version`, "DX9", "hlsl" and the profile.
    explicit CacheFileBuilder(const char* profile, uint32_t version = 6);

    CacheFileBuilder& Str(const char* text);  // null: n = 0
    CacheFileBuilder& StrLength(uint32_t length, const char* text);  // a length as given, then the text
    CacheFileBuilder& U32(uint32_t value);
    CacheFileBuilder& U8(uint8_t value);
    CacheFileBuilder& Bytes(const std::vector<unsigned char>& bytes);
    CacheFileBuilder& EndEntry();  // marks an entry boundary

    // A whole program entry with uniforms as MakeUniform makes them (type "float4x4") for the variables.
    CacheFileBuilder& Program(uint32_t stamp, const char* name, const char* className,
                              const std::vector<unsigned char>& code, const std::vector<std::string>& variables);
    CacheFileBuilder& Failure(uint32_t stamp, const char* name);

    const std::vector<uint8_t>& Data() const { return m_kWriter.Data(); }
    std::string Str() const { return m_kWriter.Str(); }
    size_t HeaderSize() const { return m_uiHeaderSize; }
    const std::vector<size_t>& Boundaries() const { return m_kBoundaries; }

private:
    ByteWriter m_kWriter;
    size_t m_uiHeaderSize;
    std::vector<size_t> m_kBoundaries;
};

} // namespace test
