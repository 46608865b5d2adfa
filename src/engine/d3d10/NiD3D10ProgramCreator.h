#pragma once
// Makes Direct3D 10 programs of one source kind: compiles a source buffer for a stage, creates the
// device shader from compiled code and wraps both in a program, and rebuilds a program's device
// shader from its kept code. Compile operations take the source, its file name (for messages and
// includes), macros, include handler, entry point, profile, extra compile flags and the program's
// name; they answer the new program in `program`.

#include "engine/d3d10/NiD3D10GeometryShader.h"
#include "engine/d3d10/NiD3D10PixelShader.h"
#include "engine/d3d10/NiD3D10VertexShader.h"

#include <cstdint>

// The stream-output declaration a geometry program is made with (none when any part is empty).
struct NiD3D10StreamOutput {
    const D3D10_SO_DECLARATION_ENTRY* entries = nullptr;
    uint32_t count = 0;
    uint32_t stride = 0;
    bool IsSet() const { return entries && count && stride; }
};

// What a compile needs besides the source.
struct NiD3D10CompileRequest {
    const char* fileName = nullptr;
    const D3D10_SHADER_MACRO* macros = nullptr;
    ID3D10Include* include = nullptr;
    const char* entryPoint = nullptr;  // null: "main"
    const char* profile = nullptr;     // null: the device's profile for the stage
    uint32_t flags = 0;
    const char* programName = nullptr;
};

class NiD3D10ProgramCreator {
public:
    virtual ~NiD3D10ProgramCreator() = default;

    virtual uint32_t GetCompileFlags() const = 0;
    virtual void SetCompileFlags(uint32_t flags) = 0;
    virtual bool CompileVertexShader(ID3D10Blob* source, const NiD3D10CompileRequest& request,
                                     NiD3D10VertexShaderPtr& program) = 0;
    virtual bool CreateVertexShader(ID3D10Blob* code, const NiD3D10CompileRequest& request,
                                    NiD3D10VertexShaderPtr& program) = 0;
    virtual bool CompileGeometryShader(ID3D10Blob* source, const NiD3D10CompileRequest& request,
                                       const NiD3D10StreamOutput& streamOutput,
                                       NiD3D10GeometryShaderPtr& program) = 0;
    virtual bool CreateGeometryShader(ID3D10Blob* code, const NiD3D10CompileRequest& request,
                                      const NiD3D10StreamOutput& streamOutput,
                                      NiD3D10GeometryShaderPtr& program) = 0;
    virtual bool CompilePixelShader(ID3D10Blob* source, const NiD3D10CompileRequest& request,
                                    NiD3D10PixelShaderPtr& program) = 0;
    virtual bool CreatePixelShader(ID3D10Blob* code, const NiD3D10CompileRequest& request,
                                   NiD3D10PixelShaderPtr& program) = 0;
    // True when the program has a device shader again.
    virtual bool RecreateVertexShader(NiD3D10VertexShader* program) = 0;
    virtual bool RecreateGeometryShader(NiD3D10GeometryShader* program) = 0;
    virtual bool RecreatePixelShader(NiD3D10PixelShader* program) = 0;
};
