#pragma once
// An HLSL compile that keeps what drawing needs: the byte code and the constant table, beside the
// result that CompileHlsl reports (the code, the whole error buffer, the size of the byte code).

#include "support/d3d9/HlslCompiler.h"

#include <d3dx9.h>
#include <wrl/client.h>

namespace test {

struct HlslProgram {
    HlslCompileResult result;
    Microsoft::WRL::ComPtr<ID3DXBuffer> code;                // null when nothing was compiled
    Microsoft::WRL::ComPtr<ID3DXConstantTable> constants;   // null when the compiler gave none

    const DWORD* Function() const { return code ? static_cast<const DWORD*>(code->GetBufferPointer()) : nullptr; }
};

// D3DXCompileShader of the whole text (no defines, no include handler, no flags).
HlslProgram CompileHlslProgram(const char* source, const char* entryPoint, const char* profile);

} // namespace test
