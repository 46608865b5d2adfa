/*
 * Maintains the map from name to live material, and the default working directory text.
 * Construction puts a material at the head of the chain for its name and destruction takes it out
 * again, so the map points at the newest and older ones hang off m_pkHiddenMaterial. The static
 * functions that visit all materials go through the map and then down each chain. These are plain
 * pointers, so the chains stay valid only because the destructor unlinks.
 */
#include "engine/main/render/NiMaterial.h"

#include "engine/system/EnginePath.h"
#include "engine/system/EngineString.h"
#include "engine/system/NiTMapBase.h"

#include <utility>

NI_IMPLEMENT_ROOT_RTTI(NiMaterial);

namespace {

// Name handle -> the newest live material of that name (not counted). Older live materials of the
// same name hang off it through their m_pkHiddenMaterial links.
using MaterialMap = NiTPointerMap<const char*, NiMaterial*>;
constexpr unsigned int MATERIAL_MAP_BUCKETS = 37;

// Null outside the span between CreateMaterialMap and DestroyMaterialMap, so each function that
// uses the map tests it first.
MaterialMap* s_pkMaterialMap = nullptr;
char s_acDefaultWorkingDirectory[NiMaterial::WORKING_DIRECTORY_SIZE] = {};

bool IsFindableName(const NiSharedString& name)
{
    return name.GetLength() > 0;
}

} // namespace

NiMaterial::NiMaterial(const NiSharedString& name) : m_kMaterialName(name)
{
    EnterNameMap();
}

NiMaterial::~NiMaterial()
{
    LeaveNameMap();
}

void NiMaterial::SetWorkingDirectory(const char*)
{
}

// --- the name map ---

void NiMaterial::EnterNameMap()
{
    if (!s_pkMaterialMap || !IsFindableName(m_kMaterialName)) {
        return;
    }
    // Stays null for a name not yet in the map, which makes this material the end of its chain.
    NiMaterial* older = nullptr;
    s_pkMaterialMap->Lookup(m_kMaterialName.CStr(), older);
    m_pkHiddenMaterial = older;
    // With A and then B both named "x", the map now gives B, and B's hidden link gives A.
    s_pkMaterialMap->SetAt(m_kMaterialName.CStr(), this);
}

void NiMaterial::LeaveNameMap()
{
    NiMaterial* hidden = m_pkHiddenMaterial;
    m_pkHiddenMaterial = nullptr;
    if (!s_pkMaterialMap || !IsFindableName(m_kMaterialName)) {
        return;
    }
    NiMaterial* newest = nullptr;
    if (!s_pkMaterialMap->Lookup(m_kMaterialName.CStr(), newest)) {
        return;
    }
    if (newest == this) {
        // The older material of the name (if any) is found again.
        if (hidden) {
            s_pkMaterialMap->SetAt(m_kMaterialName.CStr(), hidden);
        } else {
            s_pkMaterialMap->Remove(m_kMaterialName.CStr());
        }
        return;
    }
    // A newer material holds the name, so this one sits deeper in the chain. With C over B over A,
    // destroying B makes C link to A, and the map entry stays C.
    for (NiMaterial* material = newest; material; material = material->m_pkHiddenMaterial) {
        if (material->m_pkHiddenMaterial == this) {
            material->m_pkHiddenMaterial = hidden;
            return;
        }
    }
}

void NiMaterial::CreateMaterialMap()
{
    if (!s_pkMaterialMap) {
        s_pkMaterialMap = new MaterialMap(MATERIAL_MAP_BUCKETS);
    }
    s_acDefaultWorkingDirectory[0] = '\0';
}

void NiMaterial::DestroyMaterialMap()
{
    if (!s_pkMaterialMap) {
        return;
    }
    NiTMapIterator pos = s_pkMaterialMap->GetFirstPos();
    while (pos) {
        const char* name;
        NiMaterial* newest;
        s_pkMaterialMap->GetNext(pos, name, newest);
        while (newest) {
            // The next link is read before the current one is cleared. Clearing matters because
            // materials may outlive the map, and LeaveNameMap cannot repair the links of others
            // once the map is gone.
            newest = std::exchange(newest->m_pkHiddenMaterial, nullptr);
        }
    }
    delete s_pkMaterialMap;
    s_pkMaterialMap = nullptr;
}

NiMaterial* NiMaterial::FindMaterial(const NiSharedString& name)
{
    NiMaterial* material = nullptr;
    if (s_pkMaterialMap && IsFindableName(name)) {
        s_pkMaterialMap->Lookup(name.CStr(), material);
    }
    return material;
}

void NiMaterial::UnloadShadersForAllMaterials()
{
    if (!s_pkMaterialMap) {
        return;
    }
    NiTMapIterator pos = s_pkMaterialMap->GetFirstPos();
    while (pos) {
        const char* name;
        NiMaterial* newest;
        s_pkMaterialMap->GetNext(pos, name, newest);
        // Materials hidden by a newer one of their name hold shaders too.
        for (NiMaterial* material = newest; material; material = material->m_pkHiddenMaterial) {
            // The loop reads this material's link after the call, so UnloadShaders must not
            // destroy the material.
            material->UnloadShaders();
        }
    }
}

// --- the default working directory ---

void NiMaterial::SetDefaultWorkingDirectory(const char* path)
{
    if (!path) {
        s_acDefaultWorkingDirectory[0] = '\0';
        return;
    }
    // The copy comes first because the next steps rewrite the text in place and the caller's path
    // is const.
    EngineStrcpy(s_acDefaultWorkingDirectory, sizeof(s_acDefaultWorkingDirectory), path);
    StandardizePath(s_acDefaultWorkingDirectory);
    if (IsRelativePath(s_acDefaultWorkingDirectory)) {
        ConvertToAbsolutePathInPlace(s_acDefaultWorkingDirectory, sizeof(s_acDefaultWorkingDirectory), nullptr);
    }
}

const char* NiMaterial::GetDefaultWorkingDirectory()
{
    return s_acDefaultWorkingDirectory[0] ? s_acDefaultWorkingDirectory : nullptr;
}
