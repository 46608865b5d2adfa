#pragma once
// The HLSL compiler that tests reach through D3DX: which one is loaded, and compiles through it.
//
// Wine's D3DX9 imports the compiler from d3dcompiler_47.dll, which tools/setup overrides in the test
// prefix with its own build (vkd3d-shader); without that build the prefix keeps Wine's, which cannot
// sample textures. Tests say which one ran and hold the prefix to what setup installed.
//
// A generated program counts as compiled only with a success code AND an empty error buffer: some
// compilers report success for code they could not translate and say so only in the buffer.

#include <cstddef>
#include <string>

namespace test {

class HlslCompiler {
public:
    HlslCompiler(); // loads d3dcompiler_47.dll (already loaded wherever D3DX9 is) and reads its version resource

    const std::string& Path() const { return m_path; }
    const std::string& ProductName() const { return m_productName; }
    const std::string& Description() const { return m_description; }
    // What tools/setup installed in the prefix (ORV_HLSL_COMPILER), or empty when it installed nothing.
    const std::string& Installed() const { return m_installed; }
    // The loaded DLL is the one tools/setup installed: a failed compile is then a fault, not a platform gap.
    bool IsInstalledOne() const { return !m_installed.empty() && m_productName == m_installed; }
    // One line for test output: product, description and path.
    std::string Summary() const;

private:
    std::string m_path;
    std::string m_productName;
    std::string m_description;
    std::string m_installed;
};

// What D3DXCompileShader made of a text: the result code, the whole error buffer (warnings included)
// and the size of the byte code.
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
