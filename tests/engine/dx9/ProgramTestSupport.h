#pragma once
// Programs for the program and draw tests, made as the program creators make them: HLSL compiled
// here (an empty error buffer required) or assembly assembled here, the Direct3D shader created on the
// renderer's device and handed over to the program with the byte code and constant table.

#include "engine/dx9/NiD3DHLSLPixelShader.h"
#include "engine/dx9/NiD3DHLSLVertexShader.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "support/d3d9/HlslProgram.h"

#include <d3dx9.h>
#include <wrl/client.h>

#include <cstring>
#include <string>

namespace test {

// Why a program could not be made ("" when it was); `platform` says the test platform's compiler
// cannot compile it (a reason to skip, not to fail).
struct ProgramOutcome {
    std::string error;
    bool platform = false;
};

inline ProgramOutcome MakeHlslVertexShader(NiDX9Renderer* renderer, const char* source,
                                           NiPointer<NiD3DHLSLVertexShader>& out)
{
    HlslProgram compiled = CompileHlslProgram(source, "main", "vs_2_0");
    if (!compiled.result.Succeeded()) {
        return {"vs_2_0: " + compiled.result.errors, compiled.result.IsCompilerLimitation()};
    }
    IDirect3DVertexShader9* shader = nullptr;
    if (FAILED(renderer->GetD3DDevice()->CreateVertexShader(compiled.Function(), &shader))) {
        return {"CreateVertexShader failed", false};
    }
    out = new NiD3DHLSLVertexShader(renderer);
    out->SetName("TestVertex");
    out->SetShaderHandle(shader);
    out->SetCode(static_cast<uint32_t>(compiled.code->GetBufferSize()), compiled.code->GetBufferPointer());
    out->SetEntryPoint("main");
    out->SetShaderTarget("vs_2_0");
    out->SetConstantTable(compiled.constants.Get());
    return {};
}

inline ProgramOutcome MakeHlslPixelShader(NiDX9Renderer* renderer, const char* source,
                                          NiPointer<NiD3DHLSLPixelShader>& out)
{
    HlslProgram compiled = CompileHlslProgram(source, "main", "ps_2_0");
    if (!compiled.result.Succeeded()) {
        return {"ps_2_0: " + compiled.result.errors, compiled.result.IsCompilerLimitation()};
    }
    IDirect3DPixelShader9* shader = nullptr;
    if (FAILED(renderer->GetD3DDevice()->CreatePixelShader(compiled.Function(), &shader))) {
        return {"CreatePixelShader failed", false};
    }
    out = new NiD3DHLSLPixelShader(renderer);
    out->SetName("TestPixel");
    out->SetShaderHandle(shader);
    out->SetCode(static_cast<uint32_t>(compiled.code->GetBufferSize()), compiled.code->GetBufferPointer());
    out->SetEntryPoint("main");
    out->SetShaderTarget("ps_2_0");
    out->SetConstantTable(compiled.constants.Get());
    return {};
}

// An assembled vertex program; null (with `error`) when assembling or creating fails.
inline NiPointer<NiD3DVertexShader> MakeAssembledVertexShader(NiDX9Renderer* renderer, const char* source,
                                                             std::string& error)
{
    Microsoft::WRL::ComPtr<ID3DXBuffer> code;
    Microsoft::WRL::ComPtr<ID3DXBuffer> errors;
    if (FAILED(D3DXAssembleShader(source, static_cast<UINT>(std::strlen(source)), nullptr, nullptr, 0, &code,
                                  &errors))) {
        error = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "D3DXAssembleShader failed";
        return nullptr;
    }
    IDirect3DVertexShader9* shader = nullptr;
    if (FAILED(renderer->GetD3DDevice()->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()),
                                                            &shader))) {
        error = "CreateVertexShader failed";
        return nullptr;
    }
    NiPointer<NiD3DVertexShader> program = new NiD3DVertexShader(renderer);
    program->SetShaderHandle(shader);
    program->SetCode(static_cast<uint32_t>(code->GetBufferSize()), code->GetBufferPointer());
    return program;
}

} // namespace test

// Makes a program or skips (the platform's compiler cannot) or fails the test.
#define MAKE_PROGRAM_OR_SKIP(call)                                             \
    do {                                                                       \
        const test::ProgramOutcome outcome_ = (call);                          \
        if (outcome_.platform) {                                               \
            GTEST_SKIP() << "the test platform's compiler: " << outcome_.error; \
        }                                                                      \
        ASSERT_TRUE(outcome_.error.empty()) << outcome_.error;                 \
    } while (0)
