#pragma once
// The HLSL compiler that D3DX reaches in this process. Wine's D3DX9 imports it from d3dcompiler_47.dll, which
// tools/setup overrides in the test prefix with its own build (vkd3d-shader); without that build the prefix
// keeps Wine's, which cannot sample textures. Tests say which one ran and hold the prefix to what setup
// installed.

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

} // namespace test
