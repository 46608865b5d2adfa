#pragma once
// Stand-ins for the material, shader-registry and geometry tests: a shader that counts the
// geometries it is attached to, a material that counts the questions it is asked and answers as the
// test says, a registry with a plain list of libraries, a library holding a description, and the
// single-shader material factory that makes counting materials, and a concrete geometry.

#include "engine/main/NiGeometry.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiShaderLibraryDescription.h"
#include "engine/main/NiShaderRegistry.h"

#include <string>
#include <vector>

namespace test {

class CountingShader : public NiShader {
public:
    explicit CountingShader(const char* name = nullptr);
    bool AttachToGeometry(NiGeometry* geometry) override;

    std::vector<NiGeometry*> m_kAttachedTo;
};

// IsShaderCurrent answers m_bShaderCurrent; GetCurrentShader hands out m_spNextShader, or a new
// CountingShader when m_bMakeShaders is set.
class CountingMaterial : public NiMaterial {
public:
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

    uint32_t m_uiCurrentChecks = 0;
    uint32_t m_uiShaderRequests = 0;
    uint32_t m_uiUnloads = 0;
    // What the last question carried.
    NiGeometry* m_pkLastGeometry = nullptr;
    NiPropertyState* m_pkLastPropertyState = nullptr;
    NiDynamicEffectState* m_pkLastEffectState = nullptr;
    uint32_t m_uiLastExtra = 0;
};

class TestShaderLibrary : public NiShaderLibrary {
public:
    // A library whose description lists one shader description per name.
    TestShaderLibrary(const char* name, const std::vector<const char*>& shaderNames);

    NiShaderLibraryDescription* GetLibraryDescription() override { return m_spDescription; }
    void SetLibraryDescription(NiShaderLibraryDescription* description) override { m_spDescription = description; }

private:
    NiShaderLibraryDescriptionPtr m_spDescription;
};

// Libraries in the order they were added.
class TestShaderRegistry : public NiShaderRegistry {
public:
    void AddLibrary(NiShaderLibrary* library) { m_kLibraries.emplace_back(library); }

    void Do_RemoveAllShaders() override { ++m_uiShaderRemovals; }
    void Do_RemoveAllLibraries() override { m_kLibraries.clear(); }
    NiShaderLibrary* GetFirstLibrary() override;
    NiShaderLibrary* GetNextLibrary() override;
    void Do_AddProgramDirectory(const char* directory) override { m_kDirectories.emplace_back(directory); }

    uint32_t m_uiShaderRemovals = 0;
    std::vector<std::string> m_kDirectories;

private:
    std::vector<NiShaderLibraryPtr> m_kLibraries;
    size_t m_uiNext = 0;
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
