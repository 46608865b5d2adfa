/*
 * Compiles HLSL text through D3DX and gathers the byte code, constant table and error text,
 * filling each from what came back and not from the result code.
 */
#include "support/d3d9/HlslProgram.h"

#include <cstring>

namespace test {

HlslProgram CompileHlslProgram(const char* source, const char* entryPoint, const char* profile)
{
    HlslProgram program;
    Microsoft::WRL::ComPtr<ID3DXBuffer> errors;
    program.result.hr = D3DXCompileShader(source, static_cast<UINT>(std::strlen(source)), nullptr, nullptr,
                                          entryPoint, profile, 0, &program.code, &errors, &program.constants);
    if (errors) {
        const char* text = static_cast<const char*>(errors->GetBufferPointer());
        // Stops at the terminator, which the buffer size may include, and never reads past the
        // buffer.
        program.result.errors.assign(text, strnlen(text, errors->GetBufferSize()));
    }
    if (program.code) {
        program.result.byteCodeSize = program.code->GetBufferSize();
    }
    return program;
}

} // namespace test
