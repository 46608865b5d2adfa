/*
 * Keeps the list of living material libraries and makes materials by name from it. A name is first
 * looked up among live materials, then offered to each library through its count and name
 * functions, and the first match creates the material. The list holds plain pointers, which the
 * constructor adds and the destructor removes.
 */
#include "engine/main/render/NiMaterialLibrary.h"

#include <cstring>
#include <vector>

namespace {

// Libraries in construction order, except that a leaving library's place takes the last one.
// Not counted: a library lists itself while it lives.
std::vector<NiMaterialLibrary*>& Libraries()
{
    // Built on first use, so a library constructed during static initialisation already finds a
    // usable list.
    static std::vector<NiMaterialLibrary*> s_kLibraries;
    return s_kLibraries;
}

bool SameName(const char* candidate, const NiSharedString& name)
{
    // Equal pointers need no text comparison, and a null candidate never reaches strcmp.
    return candidate == name.CStr() || (candidate && std::strcmp(candidate, name.CStr()) == 0);
}

} // namespace

NiMaterialLibrary::NiMaterialLibrary(const NiSharedString& name) : m_kName(name)
{
    Libraries().push_back(this);
}

NiMaterialLibrary::~NiMaterialLibrary()
{
    std::vector<NiMaterialLibrary*>& libraries = Libraries();
    for (size_t i = 0; i < libraries.size(); ++i) {
        if (libraries[i] == this) {
            // Removing B from A, B, C, D leaves A, D, C, which changes the search order. For the
            // last entry this is a self-assignment before the pop.
            libraries[i] = libraries.back();
            libraries.pop_back();
            break;
        }
    }
}

NiMaterial* NiMaterialLibrary::CreateMaterial(const NiSharedString&)
{
    return nullptr;
}

const char* NiMaterialLibrary::GetMaterialName(uint32_t)
{
    return nullptr;
}

uint32_t NiMaterialLibrary::GetMaterialCount()
{
    return 0;
}

NiMaterial* NiMaterialLibrary::CreateMaterialByName(const NiSharedString& name)
{
    if (name.GetLength() == 0) {
        return nullptr;
    }
    if (NiMaterial* material = NiMaterial::FindMaterial(name)) {
        return material;
    }
    for (NiMaterialLibrary* library : Libraries()) {
        uint32_t count = library->GetMaterialCount();
        for (uint32_t i = 0; i < count; ++i) {
            if (SameName(library->GetMaterialName(i), name)) {
                // The first match ends the search, even if this library returns null.
                return library->CreateMaterial(name);
            }
        }
    }
    return nullptr;
}

uint32_t NiMaterialLibrary::GetLibraryCount()
{
    return static_cast<uint32_t>(Libraries().size());
}

NiMaterialLibrary* NiMaterialLibrary::GetLibrary(uint32_t index)
{
    std::vector<NiMaterialLibrary*>& libraries = Libraries();
    return index < libraries.size() ? libraries[index] : nullptr;
}

void NiMaterialLibrary::EmptyLibraryList()
{
    // The libraries themselves are not destroyed. A destructor that runs later finds no entry and
    // changes nothing.
    Libraries().clear();
}
