#pragma once
// A shader library whose description lists one shader description per given name.

#include "engine/main/render/NiShaderLibrary.h"
#include "engine/main/render/NiShaderLibraryDescription.h"

#include <vector>

namespace test {

class TestShaderLibrary : public NiShaderLibrary {
public:
    TestShaderLibrary(const char* name, const std::vector<const char*>& shaderNames);

    NiShaderLibraryDescription* GetLibraryDescription() override { return m_spDescription; }
    void SetLibraryDescription(NiShaderLibraryDescription* description) override { m_spDescription = description; }

private:
    NiShaderLibraryDescriptionPtr m_spDescription;
};

} // namespace test
