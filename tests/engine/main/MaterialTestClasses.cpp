/*
 * Implements a material whose answers are set by the test, a scoped factory that makes such
 * materials, and a minimal geometry. The material counts each question and keeps the arguments of
 * the latest shader question. While the scope object lives, the single-shader library calls the
 * two free functions here, which log the request in a shared static list before creating the
 * material.
 */
#include "MaterialTestClasses.h"

#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/main/object/NifStream.h"

#include <string>

namespace test {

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
    // A preset shader wins over m_bMakeShaders and is not used up, so repeated requests return the
    // same one; otherwise each request makes a new CountingShader or returns null.
    if (m_spNextShader) {
        return m_spNextShader;
    }
    return m_bMakeShaders ? NiShaderPtr(new CountingShader(GetName().CStr())) : NiShaderPtr();
}

bool CountingMaterial::ListVertexInputs(NiGeometry*, uint32_t, NiVertexInputEntry* entries)
{
    ++m_uiInputQuestions;
    switch (m_eInputsReply) {
    case LIST:
        WriteInputs(entries, m_kInputs);
        return true;
    case ASK_GEOMETRY:
        // REFUSE returns false as well, so this mark in entry 0 is what tells the two replies
        // apart; the caller's array needs at least one entry.
        entries[0].m_iUsageIndex = NiVertexInputEntry::USAGE_INDEX_USE_GEOMETRY;
        return false;
    case REFUSE:
    default:
        return false;
    }
}

std::vector<ScopedCountingMaterialFactory::Request> ScopedCountingMaterialFactory::s_kRequests;

namespace {

NiMaterial* CreateByName(const char* shaderName, bool loadNow)
{
    // A std::string cannot be built from a null pointer, so a null name is logged as empty text.
    ScopedCountingMaterialFactory::s_kRequests.push_back({shaderName ? shaderName : "", loadNow});
    return new CountingMaterial(shaderName);
}

NiMaterial* CreateFromShader(NiShader* shader, bool keepShader)
{
    // The flag is only logged: the material below holds the shader whichever value was passed.
    ScopedCountingMaterialFactory::s_kRequests.push_back({shader->GetName().CStr(), keepShader});
    auto* material = new CountingMaterial(shader->GetName().CStr());
    // Makes GetCurrentShader hand back the wrapped shader instead of creating one.
    material->m_spNextShader = shader;
    return material;
}

} // namespace

ScopedCountingMaterialFactory::ScopedCountingMaterialFactory()
{
    // The list is static and outlives each scope, so it is emptied at both ends to keep requests
    // from leaking between tests.
    s_kRequests.clear();
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(&CreateByName, &CreateFromShader);
}

ScopedCountingMaterialFactory::~ScopedCountingMaterialFactory()
{
    // Sets null functions instead of restoring earlier ones, so scopes must not be nested: the end
    // of the inner one would also remove the outer one's factory.
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr);
    s_kRequests.clear();
}

NI_IMPLEMENT_RTTI(TestGeometry, NiGeometry);

NiObject* TestGeometry::CreateClone(NiCloneContext& context)
{
    // The copy starts with null geometry data; CopyMembers does all the filling, as this class
    // adds no members of its own.
    auto* copy = new TestGeometry();
    CopyMembers(copy, context);
    return copy;
}

void RegisterMaterialTestClasses()
{
    NifStream::RegisterStreamableClass("TestGeometry", TestGeometry::CreateObject);
}

} // namespace test
