/*
 * Keeps the loaded effect files and finds their technique sets by shader name. LoadD3DXEffectFiles
 * creates a library, binds the renderer and has the file finder fill it; InsertEffectFile stores a
 * file and publishes what it declares. GetShader and ReleaseShaderByName then go from name to set
 * and from implementation number to technique. The files own the sets, so the name map is valid
 * only while the files live.
 */
#include "engine/shaderlib/NiD3DXEffectShaderLib.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/shaderlib/NiD3DXEffectFactory.h"
#include "engine/shaderlib/NiD3DXEffectFile.h"
#include "engine/shaderlib/NiD3DXEffectFileFinder.h"
#include "engine/shaderlib/NiD3DXEffectShader.h"

#include <algorithm>

NiD3DXEffectShaderLib::NiD3DXEffectShaderLib() : NiD3DShaderLibrary("NiD3DXEffectShaderLib") {}

// The map goes first because its values point at sets owned by the files deleted next.
NiD3DXEffectShaderLib::~NiD3DXEffectShaderLib()
{
    m_kTechniqueSets.RemoveAll();
    for (NiD3DXEffectFile* file : m_kFiles) {
        delete file;
    }
    m_kFiles.clear();
}

// Gives null for a renderer that is not the Direct3D 9 one, before the library is rebound to it,
// and for a name no file declares.
NiShader* NiD3DXEffectShaderLib::GetShader(NiRenderer* renderer, const char* name, uint32_t implementation)
{
    auto* dx9 = NiTypeCastTo<NiDX9Renderer>(renderer);
    if (!dx9) {
        return nullptr;
    }
    SetRenderer(renderer);
    NiD3DXEffectTechniqueSet* set = GetTechniqueSet(name);
    return set ? set->GetShader(dx9, implementation) : nullptr;
}

bool NiD3DXEffectShaderLib::ReleaseShaderByName(const char* name, uint32_t implementation)
{
    NiD3DXEffectTechniqueSet* set = GetTechniqueSet(name);
    if (!set) {
        return false;
    }
    NiD3DXEffectTechnique* technique = set->GetTechnique(implementation);
    return technique && technique->ReleaseShader();
}

// Acts only on a change, so GetShader can call it on each request without rebinding the factory
// every time.
void NiD3DXEffectShaderLib::SetRenderer(NiRenderer* renderer)
{
    if (renderer != GetRenderer()) {
        NiD3DShaderLibrary::SetRenderer(renderer);
        NiD3DXEffectFactory::SetRenderer(renderer);
    }
}

// After true the library owns the file and deletes it in its destructor. After false nothing was
// stored, and a repeated pointer is refused because it would otherwise be deleted twice.
bool NiD3DXEffectShaderLib::InsertEffectFile(NiD3DXEffectFile* file)
{
    if (!file || std::find(m_kFiles.begin(), m_kFiles.end(), file) != m_kFiles.end()) {
        return false;
    }
    m_kFiles.push_back(file);
    if (!GetLibraryDescription()) {
        NiShaderLibraryDescriptionPtr description = new NiShaderLibraryDescription();
        SetLibraryDescription(description);
    }
    NiShaderLibraryDescription* library = GetLibraryDescription();
    for (NiShaderInfo* info = file->GetFirstShaderInfo(); info; info = file->GetNextShaderInfo()) {
        library->AddShaderDescription(info);
        // Only the two ends of a range are published, and a reversed range adds nothing: minimum 2
        // with maximum 3 adds 2 and 3, minimum 3 with maximum 2 is skipped. The vertex shader and
        // user versions follow the same rule.
        if (info->GetMinPixelShaderVersion() <= info->GetMaxPixelShaderVersion()) {
            library->AddPixelShaderVersion(info->GetMinPixelShaderVersion());
            library->AddPixelShaderVersion(info->GetMaxPixelShaderVersion());
        }
        if (info->GetMinVertexShaderVersion() <= info->GetMaxVertexShaderVersion()) {
            library->AddVertexShaderVersion(info->GetMinVertexShaderVersion());
            library->AddVertexShaderVersion(info->GetMaxVertexShaderVersion());
        }
        if (info->GetMinUserVersion() <= info->GetMaxUserVersion()) {
            library->AddUserVersion(info->GetMinUserVersion());
            library->AddUserVersion(info->GetMaxUserVersion());
        }
        library->AddPlatformFlags(info->GetPlatformFlags());
    }
    // Techniques sharing a name store under the same key, and one without a name goes under the
    // empty string.
    for (NiD3DXEffectTechnique* technique = file->GetFirstTechnique(); technique; technique = file->GetNextTechnique()) {
        const char* name = technique->GetShaderName() ? technique->GetShaderName() : "";
        m_kTechniqueSets.SetAt(name, file->GetTechniqueSet(name));
    }
    return true;
}

NiD3DXEffectFile* NiD3DXEffectShaderLib::GetEffectFile(uint32_t index) const
{
    return index < m_kFiles.size() ? m_kFiles[index] : nullptr;
}

NiD3DXEffectTechniqueSet* NiD3DXEffectShaderLib::GetTechniqueSet(const char* name) const
{
    if (!name) {
        return nullptr;
    }
    NiD3DXEffectTechniqueSet* set = nullptr;
    return m_kTechniqueSets.Lookup(name, set) ? set : nullptr;
}

NiD3DXEffectShaderLib* LoadD3DXEffectFiles(NiRenderer* renderer, int directoryCount, const char* const* directories,
                                           bool recurse)
{
    if (!renderer) {
        return nullptr;
    }
    // Uncounted until the caller (the registry) keeps it.
    auto* library = new NiD3DXEffectShaderLib();
    // Comes before the folders are read, so the factory is already bound to the renderer while
    // files load.
    library->SetRenderer(renderer);
    NiD3DXEffectFileFinder* finder = NiD3DXEffectFileFinder::GetInstance();
    // A null directory list or a count of zero loads nothing and so ends in the null result below.
    for (int i = 0; i < directoryCount && directories; ++i) {
        finder->LoadFolder(library, directories[i], recurse);
    }
    // No counted pointer holds the library yet, so it is deleted directly.
    if (library->GetEffectFileCount() == 0) {
        delete library;
        return nullptr;
    }
    return library;
}

bool CreateD3DXEffectShaderLibrary(NiRenderer* renderer, int directoryCount, const char* const* directories,
                                   bool recurse, NiShaderLibrary** library)
{
    if (!library) {
        return false;
    }
    // The renderer's kind is checked here because LoadD3DXEffectFiles itself only tests for null.
    if (!NiTypeCastTo<NiDX9Renderer>(renderer)) {
        *library = nullptr;
        return true;
    }
    *library = LoadD3DXEffectFiles(renderer, directoryCount, directories, recurse);
    return *library != nullptr;
}

bool D3DXEffectLibraryCreateCallback(const char*, NiRenderer* renderer, int directoryCount,
                                     const char* const* directories, bool recurse, NiShaderLibrary** library)
{
    // The out pointer is cleared before any loading starts; a null one is passed on and makes the
    // call answer false.
    if (library) {
        *library = nullptr;
    }
    return CreateD3DXEffectShaderLibrary(renderer, directoryCount, directories, recurse, library);
}
