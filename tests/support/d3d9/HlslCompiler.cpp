/*
 * Finds the d3dcompiler_47.dll in the process, loading it if needed, and reads its path and
 * version strings once, in the constructor. Each step that fails ends the constructor early and
 * leaves the later strings empty, which the accessors then report. The compile function and the
 * check of its error text do not use that object.
 */
#include "support/d3d9/HlslCompiler.h"

#include "support/d3d9/HlslProgram.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace test {

namespace {
// One string of the version resource, in the first language it lists.
std::string VersionString(const std::vector<char>& info, const char* name)
{
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT size = 0;
    if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &size) ||
        size < sizeof(Translation))
        return {};
    // Version strings are keyed by language and code page in hex: 0x0409 and 0x04b0 give
    // \StringFileInfo\040904b0\ProductName.
    char key[96];
    std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\%s", translations[0].language, translations[0].codePage,
                  name);
    char* value = nullptr;
    if (!VerQueryValueA(info.data(), key, reinterpret_cast<void**>(&value), &size) || size == 0)
        return {};
    // The value points into `info`, so it is copied before that buffer goes away.
    return std::string(value);
}
} // namespace

HlslCompiler::HlslCompiler()
{
    if (const char* installed = std::getenv("ORV_HLSL_COMPILER"))
        m_installed = installed;
    HMODULE module = GetModuleHandleA("d3dcompiler_47.dll");
    if (module == nullptr)
        module = LoadLibraryA("d3dcompiler_47.dll");
    if (module == nullptr)
        return;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    // Set before the version resource is read, so a DLL without one still has a path and Summary()
    // does not call it unloaded.
    m_path = path;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return;
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(path, 0, size, info.data()))
        return;
    m_productName = VersionString(info, "ProductName");
    m_description = VersionString(info, "FileDescription");
}

std::string HlslCompiler::Summary() const
{
    if (m_path.empty())
        return "no d3dcompiler_47.dll could be loaded";
    return m_productName + " (" + m_description + ", " + m_path + ")";
}

bool HlslCompileResult::IsCompilerLimitation() const
{
    std::string lower = errors;
    // Goes through unsigned char because std::tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Both phrases are needed: "not yet implemented" does not contain "not implemented".
    return lower.find("not yet implemented") != std::string::npos ||
           lower.find("not implemented") != std::string::npos;
}

HlslCompileResult CompileHlsl(const char* source, const char* entryPoint, const char* profile)
{
    return CompileHlslProgram(source, entryPoint, profile).result;
}

} // namespace test
