#pragma once
// A shader for the material, registry and geometry tests: it counts the geometries it is attached
// to and its initialisations, can be told to fail Initialize, and lists the vertex inputs the test
// puts in m_kInputs (the base's POSITION while there are none).

#include "engine/main/render/NiShader.h"
#include "engine/main/render/NiVertexInputEntry.h"

#include <vector>

namespace test {

class CountingShader : public NiShader {
public:
    explicit CountingShader(const char* name = nullptr, uint32_t implementation = 0);

    bool Initialize() override;  // m_bInitializeResult; marks the shader initialised when true
    bool AttachToGeometry(NiGeometry* geometry) override;
    bool GetVertexInputs(NiVertexInputEntry* entries) override;

    bool m_bInitializeResult = true;
    uint32_t m_uiInitializations = 0;
    std::vector<NiGeometry*> m_kAttachedTo;
    std::vector<NiVertexInputEntry> m_kInputs;  // see VertexInputs.h
};

} // namespace test
