#include "MaterialTestClasses.h"

#include "engine/main/NiSingleShaderMaterialLibrary.h"
#include "engine/main/NifStream.h"

#include <string>

namespace test {

CountingShader::CountingShader(const char* name)
{
    SetName(NiSharedString(name));
}

bool CountingShader::AttachToGeometry(NiGeometry* geometry)
{
    m_kAttachedTo.push_back(geometry);
    return true;
}

CountingMaterial::CountingMaterial(const char* name) : NiMaterial(NiSharedString(name)) {}

bool CountingMaterial::IsShaderCurrent(NiShader*, NiGeometry* geometry, NiSkinInstance*,
                                       NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                       uint32_t extra)
{
    ++m_uiCurrentChecks;
    m_pkLastGeometry = geometry;
    m_pkLastPropertyState = propertyState;
    m_pkLastEffectState = effectState;
    m_uiLastExtra = extra;
    return m_bShaderCurrent;
}

NiShaderPtr CountingMaterial::GetCurrentShader(NiGeometry* geometry, NiSkinInstance*, NiPropertyState* propertyState,
                                               NiDynamicEffectState* effectState, uint32_t extra)
{
    ++m_uiShaderRequests;
    m_pkLastGeometry = geometry;
    m_pkLastPropertyState = propertyState;
    m_pkLastEffectState = effectState;
    m_uiLastExtra = extra;
    if (m_spNextShader) {
        return m_spNextShader;
    }
    return m_bMakeShaders ? NiShaderPtr(new CountingShader(GetName().CStr())) : NiShaderPtr();
}

bool CountingMaterial::ListVertexInputs(NiGeometry*, uint32_t, NiVertexInputEntry*)
{
    return false;
}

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

NiShaderLibrary* TestShaderRegistry::GetFirstLibrary()
{
    m_uiNext = 0;
    return GetNextLibrary();
}

NiShaderLibrary* TestShaderRegistry::GetNextLibrary()
{
    return m_uiNext < m_kLibraries.size() ? m_kLibraries[m_uiNext++].Get() : nullptr;
}

std::vector<ScopedCountingMaterialFactory::Request> ScopedCountingMaterialFactory::s_kRequests;

namespace {

NiMaterial* CreateByName(const char* shaderName, bool loadNow)
{
    ScopedCountingMaterialFactory::s_kRequests.push_back({shaderName ? shaderName : "", loadNow});
    return new CountingMaterial(shaderName);
}

NiMaterial* CreateFromShader(NiShader* shader, bool keepShader)
{
    ScopedCountingMaterialFactory::s_kRequests.push_back({shader->GetName().CStr(), keepShader});
    auto* material = new CountingMaterial(shader->GetName().CStr());
    material->m_spNextShader = shader;
    return material;
}

} // namespace

ScopedCountingMaterialFactory::ScopedCountingMaterialFactory()
{
    s_kRequests.clear();
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(&CreateByName, &CreateFromShader);
}

ScopedCountingMaterialFactory::~ScopedCountingMaterialFactory()
{
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr);
    s_kRequests.clear();
}

NI_IMPLEMENT_RTTI(TestGeometry, NiGeometry);

NiObject* TestGeometry::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestGeometry();
    CopyMembers(copy, context);
    return copy;
}

void RegisterMaterialTestClasses()
{
    NifStream::RegisterStreamableClass("TestGeometry", TestGeometry::CreateObject);
}

} // namespace test
