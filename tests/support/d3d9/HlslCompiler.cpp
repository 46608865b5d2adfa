#include "support/d3d9/HlslCompiler.h"

#include <d3dx9.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace test {

bool HlslCompileResult::IsCompilerLimitation() const
{
    std::string lower = errors;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("not yet implemented") != std::string::npos ||
           lower.find("not implemented") != std::string::npos;
}

HlslCompileResult CompileHlsl(const char* source, const char* entryPoint, const char* profile)
{
    HlslCompileResult result;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    result.hr = D3DXCompileShader(source, static_cast<UINT>(std::strlen(source)), nullptr, nullptr, entryPoint,
                                  profile, 0, &code, &errors, nullptr);
    if (errors) {
        const char* text = static_cast<const char*>(errors->GetBufferPointer());
        result.errors.assign(text, strnlen(text, errors->GetBufferSize()));
        errors->Release();
    }
    if (code) {
        result.byteCodeSize = code->GetBufferSize();
        code->Release();
    }
    return result;
}

} // namespace test
