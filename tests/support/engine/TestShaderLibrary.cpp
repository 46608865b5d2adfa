/*
 * Adds one description entry for each given name, repeats included, so that GetLibraryDescription
 * has something to return before any call of SetLibraryDescription.
 */
#include "support/engine/TestShaderLibrary.h"

namespace test {

TestShaderLibrary::TestShaderLibrary(const char* name, const std::vector<const char*>& shaderNames)
    : NiShaderLibrary(name)
{
    m_spDescription = new NiShaderLibraryDescription();
    m_spDescription->SetName(name);
    for (const char* shaderName : shaderNames) {
        NiShaderDescription* description = new NiShaderDescription();
        description->SetName(shaderName);
        m_spDescription->AddShaderDescription(description);
    }
}

} // namespace test
