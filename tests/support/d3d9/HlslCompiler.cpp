#include "support/d3d9/HlslCompiler.h"

#include "support/d3d9/HlslProgram.h"

#include <algorithm>
#include <cctype>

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
    return CompileHlslProgram(source, entryPoint, profile).result;
}

} // namespace test
