#pragma once
// D3DXCompileShader for tests that check generated HLSL: the result code, the whole error buffer
// (warnings included) and the size of the byte code. A generated program counts as compiled only
// with a success code AND an empty error buffer: some compilers report success for code they could
// not translate and say so only in the buffer.

#include <cstddef>
#include <string>

namespace test {

struct HlslCompileResult {
    long hr = 0;                // the HRESULT
    std::string errors;         // the error buffer's text; empty when there was none
    size_t byteCodeSize = 0;    // 0 without byte code

    bool Succeeded() const { return hr >= 0 && errors.empty() && byteCodeSize > 0; }
    // True when the messages say the compiler lacks a feature (not that the text is wrong).
    bool IsCompilerLimitation() const;
};

HlslCompileResult CompileHlsl(const char* source, const char* entryPoint, const char* profile);

} // namespace test
