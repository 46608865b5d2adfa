/*
 * Answers shader lookups from a map and walks the libraries with one shared cursor:
 * GetFirstLibrary rewinds it and GetNextLibrary moves it on, so a walk started inside another one
 * takes over its position.
 */
#include "support/engine/TestShaderRegistry.h"

namespace test {

void TestShaderRegistry::SetShader(const char* name, NiShader* shader)
{
    if (shader) {
        m_kShaders[name] = shader;
    } else {
        m_kShaders.erase(name);
    }
}

NiShader* TestShaderRegistry::RetrieveShader(const char* name, uint32_t implementation, bool reportFailure)
{
    // A null name is recorded and looked up as "", because a std::string must not be built from
    // null.
    m_kRetrievals.push_back({name ? name : "", implementation, reportFailure});
    auto found = m_kShaders.find(name ? name : "");
    return found != m_kShaders.end() ? found->second.Get() : nullptr;
}

bool TestShaderRegistry::IsDefaultImplementation(NiShader*)
{
    ++m_uiDefaultQuestions;
    return m_bDefaultImplementation;
}

void TestShaderRegistry::InsertLibrary(NiShaderLibrary* library)
{
    ++m_uiLibraryInsertions;
    AddLibrary(library);
}

NiShaderLibrary* TestShaderRegistry::GetFirstLibrary()
{
    m_uiNext = 0;
    return GetNextLibrary();
}

NiShaderLibrary* TestShaderRegistry::GetNextLibrary()
{
    // With two libraries the calls give entries 0 and 1, then null until the next rewind.
    return m_uiNext < m_kLibraries.size() ? m_kLibraries[m_uiNext++].Get() : nullptr;
}

} // namespace test
