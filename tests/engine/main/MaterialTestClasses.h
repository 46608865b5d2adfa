#pragma once
// Stand-ins for the material, shader-registry and geometry tests: a material that counts the
// questions it is asked and answers as the test says, the single-shader material factory that makes
// counting materials, and a concrete geometry; with the shared shader, library and registry
// stand-ins of support/engine.

#include "support/engine/CountingShader.h"
#include "support/engine/TestShaderLibrary.h"
#include "support/engine/TestShaderRegistry.h"
#include "support/engine/VertexInputs.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/render/NiShader.h"

#include <string>
#include <vector>

namespace test {

// IsShaderCurrent answers m_bShaderCurrent; GetCurrentShader hands out m_spNextShader, or a new
// CountingShader when m_bMakeShaders is set. ListVertexInputs answers as m_eInputsReply says.
class CountingMaterial : public NiMaterial {
public:
    enum InputsReply {
        REFUSE,        // false, the list untouched
        LIST,          // true with m_kInputs
        ASK_GEOMETRY,  // false with USAGE_INDEX_USE_GEOMETRY in entry 0
    };

    explicit CountingMaterial(const char* name);

    bool IsShaderCurrent(NiShader* shader, NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                         NiDynamicEffectState* effectState, uint32_t extra) override;
    NiShaderPtr GetCurrentShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                 NiDynamicEffectState* effectState, uint32_t extra) override;
    bool ListVertexInputs(NiGeometry* geometry, uint32_t extra, NiVertexInputEntry* entries) override;
    void UnloadShaders() override { ++m_uiUnloads; }

    bool m_bShaderCurrent = true;
    bool m_bMakeShaders = true;
    NiShaderPtr m_spNextShader;
    InputsReply m_eInputsReply = REFUSE;
    std::vector<NiVertexInputEntry> m_kInputs;  // see support/engine/VertexInputs.h
    uint32_t m_uiInputQuestions = 0;

    uint32_t m_uiCurrentChecks = 0;
    uint32_t m_uiShaderRequests = 0;
    uint32_t m_uiUnloads = 0;
    // What the last question carried.
    NiGeometry* m_pkLastGeometry = nullptr;
    NiPropertyState* m_pkLastPropertyState = nullptr;
    NiDynamicEffectState* m_pkLastEffectState = nullptr;
    uint32_t m_uiLastExtra = 0;
};

// While alive, single-shader materials are CountingMaterials named after their shader; every
// request is recorded.
class ScopedCountingMaterialFactory {
public:
    ScopedCountingMaterialFactory();
    ~ScopedCountingMaterialFactory();

    struct Request {
        std::string shaderName;
        bool flag;  // load now, or keep the shader
    };
    static std::vector<Request> s_kRequests;
};

// The smallest drawable: NiGeometry's behaviour and stream layout, nothing of its own.
class TestGeometry : public NiGeometry {
    NI_DECLARE_STREAMABLE(TestGeometry)

public:
    explicit TestGeometry(NiGeometryData* data = nullptr) : NiGeometry(data) {}
    NiObject* CreateClone(NiCloneContext& context) override;
};

// Registers TestGeometry with the class registry (idempotent).
void RegisterMaterialTestClasses();

} // namespace test
