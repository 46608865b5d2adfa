/*
 * Presents the shaders of all registered libraries as one numbered list of materials, and makes a
 * material for a shader on request. Creation looks for a live material of that name first and
 * turns to the installed factory only when there is none. The list is not cached: counting,
 * indexing and iterating each walk the shader registry again, so results follow the libraries
 * registered at that moment. The First/Next pair keeps its place in two members, so one library
 * object supports one such iteration at a time.
 */
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"

#include "engine/main/render/NiShader.h"
#include "engine/main/render/NiShaderLibrary.h"
#include "engine/main/render/NiShaderLibraryDescription.h"
#include "engine/main/render/NiShaderRegistry.h"

namespace {

// This counted pointer keeps the instance alive; the factory functions below are separate from it
// and stay installed through Create and Destroy.
NiSingleShaderMaterialLibraryPtr s_spInstance;
NiSingleShaderMaterialLibrary::CreateByNameFunction s_pfnCreateByName = nullptr;
NiSingleShaderMaterialLibrary::CreateFromShaderFunction s_pfnCreateFromShader = nullptr;

// The number of shader descriptions a library offers (0 without a description).
uint32_t DescriptionCount(NiShaderLibrary* library)
{
    NiShaderLibraryDescription* description = library->GetLibraryDescription();
    // A library without a description counts as empty, so the walks below pass over it without a
    // special case.
    return description ? description->GetShaderDescriptionCount() : 0;
}

NiShaderDescription* DescriptionAt(NiShaderLibrary* library, uint32_t index)
{
    NiShaderLibraryDescription* description = library->GetLibraryDescription();
    return description ? description->GetShaderDescription(index) : nullptr;
}

} // namespace

NiSingleShaderMaterialLibrary::NiSingleShaderMaterialLibrary()
    : NiMaterialLibrary(NiSharedString("NiSingleShaderMaterialLibrary"))
{
}

NiSingleShaderMaterialLibrary::~NiSingleShaderMaterialLibrary() = default;

void NiSingleShaderMaterialLibrary::Create()
{
    // A second call keeps the existing instance, along with its iteration position.
    if (!s_spInstance) {
        s_spInstance = new NiSingleShaderMaterialLibrary();
    }
}

void NiSingleShaderMaterialLibrary::Destroy()
{
    // Drops only this reference; the instance is destroyed here unless someone else still holds
    // one.
    s_spInstance = nullptr;
}

NiSingleShaderMaterialLibrary* NiSingleShaderMaterialLibrary::GetInstance()
{
    return s_spInstance;
}

void NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(CreateByNameFunction byName,
                                                                   CreateFromShaderFunction fromShader)
{
    s_pfnCreateByName = byName;
    s_pfnCreateFromShader = fromShader;
}

NiMaterial* NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial(const char* shaderName, bool loadNow)
{
    // Searching by name first makes repeated requests share one material. When one is found,
    // loadNow has no effect.
    if (NiMaterial* material = NiMaterial::FindMaterial(NiSharedString(shaderName))) {
        return material;
    }
    return s_pfnCreateByName ? s_pfnCreateByName(shaderName, loadNow) : nullptr;
}

NiMaterial* NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial(NiShader* shader, bool keepShader)
{
    if (!shader) {
        return nullptr;
    }
    // The match is by name alone, so the material found may draw with a different shader object of
    // the same name, and keepShader is then ignored.
    if (NiMaterial* material = NiMaterial::FindMaterial(shader->GetName())) {
        return material;
    }
    return s_pfnCreateFromShader ? s_pfnCreateFromShader(shader, keepShader) : nullptr;
}

// --- NiMaterialLibrary operations ---

NiMaterial* NiSingleShaderMaterialLibrary::CreateMaterial(const NiSharedString& name)
{
    return CreateSingleShaderMaterial(name.CStr(), true);
}

uint32_t NiSingleShaderMaterialLibrary::GetMaterialCount()
{
    NiShaderRegistry* registry = NiShaderRegistry::GetInstance();
    if (!registry) {
        return 0;
    }
    uint32_t count = 0;
    // GetNextLibrary takes no position, so the registry itself remembers it; the loop body must
    // not start another walk of the registry.
    for (NiShaderLibrary* library = registry->GetFirstLibrary(); library; library = registry->GetNextLibrary()) {
        count += DescriptionCount(library);
    }
    return count;
}

NiShaderDescription* NiSingleShaderMaterialLibrary::GetDescriptionAt(uint32_t index)
{
    NiShaderRegistry* registry = NiShaderRegistry::GetInstance();
    if (!registry) {
        return nullptr;
    }
    for (NiShaderLibrary* library = registry->GetFirstLibrary(); library; library = registry->GetNextLibrary()) {
        uint32_t count = DescriptionCount(library);
        // The index is relative to the current library. With libraries of 3 and 2 shaders, index 4
        // fails against 3, becomes 1, and picks the second shader of the second library; index 5
        // ends as 0 with no library left and gives null.
        if (index < count) {
            return DescriptionAt(library, index);
        }
        index -= count;
    }
    return nullptr;
}

const char* NiSingleShaderMaterialLibrary::GetMaterialName(uint32_t index)
{
    NiShaderDescription* description = GetDescriptionAt(index);
    return description ? description->GetName() : nullptr;
}

NiShaderDescription* NiSingleShaderMaterialLibrary::GetFirstMaterialDescription()
{
    // Resetting first means that a failed start leaves no current library, so
    // GetNextMaterialDescription returns null as well.
    m_pkCurrentLibrary = nullptr;
    m_uiCurrentIndex = 0;
    NiShaderRegistry* registry = NiShaderRegistry::GetInstance();
    if (!registry) {
        return nullptr;
    }
    for (NiShaderLibrary* library = registry->GetFirstLibrary(); library; library = registry->GetNextLibrary()) {
        // Empty libraries are skipped, so the iteration starts on a description that can be
        // counted on from index 0.
        if (DescriptionCount(library) > 0) {
            m_pkCurrentLibrary = library;
            return DescriptionAt(library, 0);
        }
    }
    return nullptr;
}

NiShaderDescription* NiSingleShaderMaterialLibrary::GetNextMaterialDescription()
{
    NiShaderRegistry* registry = NiShaderRegistry::GetInstance();
    if (!registry || !m_pkCurrentLibrary) {
        return nullptr;
    }
    // The registry iterates from its start: find the current library again.
    NiShaderLibrary* library = registry->GetFirstLibrary();
    // The stored pointer is only compared, not followed. If the library is no longer registered,
    // the search runs off the end and the iteration finishes with null.
    while (library && library != m_pkCurrentLibrary) {
        library = registry->GetNextLibrary();
    }
    ++m_uiCurrentIndex;
    // A loop and not a single step, because the following libraries may be empty: with counts 2, 0
    // and 1, the step after index 1 of the first library passes the second (0 >= 0) and lands on
    // index 0 of the third.
    while (library && m_uiCurrentIndex >= DescriptionCount(library)) {
        library = registry->GetNextLibrary();
        m_uiCurrentIndex = 0;
    }
    // At the end this becomes null, so further calls keep returning null until
    // GetFirstMaterialDescription starts again.
    m_pkCurrentLibrary = library;
    return library ? DescriptionAt(library, m_uiCurrentIndex) : nullptr;
}
