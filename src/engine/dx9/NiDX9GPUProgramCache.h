#pragma once
// The Direct3D 9 program cache of one material and one program kind: programs are compiled from the
// generated HLSL through the program factory (the HLSL creator, entry point "Main", the cache's
// profile) and come back from the cache file through the HLSL creator, from their compiled code.
//
// The file is "<material>_<profile>_DX9.cache" in the working directory. Generated source files,
// when asked for, go to "<working directory>\<material>\<program>-V.hlsl" (-P for pixel programs),
// the name compiler messages point at.
//
// Compiled code read from a cache file is checked to be a whole token stream of the cache entry's
// kind before Direct3D sees it; anything else marks the file as damaged.

#include "engine/material/NiGPUProgramCache.h"

#include <cstdint>
#include <string>

class NiDX9GPUProgramCache : public NiGPUProgramCache {
public:
    static constexpr uint32_t KIND_VERTEX = 0;
    static constexpr uint32_t KIND_PIXEL = 1;
    static constexpr const char* VERTEX_CLASS_NAME = "NiD3DHLSLVertexShader";
    static constexpr const char* PIXEL_CLASS_NAME = "NiD3DHLSLPixelShader";

    // `programKind` KIND_VERTEX or KIND_PIXEL. With `loadNow` and a working directory the file is
    // loaded at once.
    NiDX9GPUProgramCache(uint32_t versionStamp, const char* workingDirectory, uint32_t programKind,
                         const char* profile, const char* materialName, bool writeImmediately, bool writeSourceFiles,
                         bool locked, bool loadNow);
    ~NiDX9GPUProgramCache() override;

    NiGPUProgramPtr GenerateProgram(const char* name, const char* source, UniformList& uniforms) override;
    NiSharedString GetShaderLanguage() const override;  // "hlsl"
    NiSharedString GetPlatformName() const override;    // "DX9"
    bool WriteProgram(NiByteStream& stream, NiGPUProgram* program) override;
    bool ReadProgram(NiByteStream& stream, const NiSharedString& name, NiGPUProgramPtr& program, bool skip) override;

    uint32_t GetProgramKind() const { return m_uiProgramKind; }
    bool GetWriteSourceFiles() const { return m_bWriteSourceFiles; }
    const char* GetMaterialName() const { return m_kMaterialName.c_str(); }
    // Where the source of a generated program goes (and the name it is compiled under).
    std::string GetSourceFileName(const char* programName) const;

protected:
    bool ProgramHasVariable(NiGPUProgram* program, const char* variable) override;

private:
    uint32_t m_uiProgramKind;
    bool m_bWriteSourceFiles;
    std::string m_kMaterialName;
};

using NiDX9GPUProgramCachePtr = NiPointer<NiDX9GPUProgramCache>;
