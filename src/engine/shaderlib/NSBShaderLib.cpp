/*
 * Keeps loaded binary shaders in a list, answers requests for them by name, and builds such a
 * library from folders for a given renderer. CreateBinaryShaderLibrary tries the installed
 * Direct3D 10 creator first and otherwise has LoadNSBShaders fill a new library folder by folder.
 * The loader hands each shader to InsertShader, which also widens the version ranges of the
 * library's description. GetShader later looks the name up and leaves the building to the
 * NSBShader. The creator pointer and the started flag are shared by the whole process and not
 * locked.
 */
#include "engine/shaderlib/NSBShaderLib.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiShaderLibraryDescription.h"
#include "engine/shaderlib/NSBShaderLoader.h"
#include "engine/shaderlib/NiBinaryShader.h"

#include <windows.h>

#include <cstring>

namespace {

bool s_bStarted = false;
D3D10BinaryLibraryCreator s_pfnD3D10Creator = nullptr;

} // namespace

NSBShaderLib::NSBShaderLib() : NSBShaderLib(false)
{
}

NSBShaderLib::NSBShaderLib(bool direct3D10) : NiD3DShaderLibrary("NSBShaderLib"), m_bDirect3D10(direct3D10)
{
}

NSBShaderLib::~NSBShaderLib()
{
    OutputDebugStringA("Releasing Binary Shaders!\n");
    m_kShaders.clear();
}

NiShader* NSBShaderLib::GetShader(NiRenderer* renderer, const char* name, uint32_t implementation)
{
    NSBShader* shader = FindShader(name);
    if (!shader) {
        return nullptr;
    }
    // The implementation keeps the built shader, so the pointer stays valid after this reference.
    NiBinaryShaderPtr built = shader->GetD3DShader(renderer, implementation);
    return built;
}

bool NSBShaderLib::ReleaseShaderByName(const char* name, uint32_t implementation)
{
    NSBShader* shader = FindShader(name);
    if (!shader || implementation >= shader->GetImplementationCount()) {
        return false;
    }
    // The index is used as given, with no choice of another implementation, so only that one's
    // kept shader can be dropped.
    NSBImplementation* found = shader->GetImplementationByIndex(implementation);
    return found && found->ReleaseCachedShader();
}

bool NSBShaderLib::InsertShader(NSBShader* shader)
{
    // Refusing a held name keeps names unique, so FindShader can stop at its first match. A shader
    // without a name passes, since FindShader finds nothing for null, and can then be reached only
    // through GetShaderAt.
    if (!shader || FindShader(shader->GetName())) {
        return false;
    }
    m_kShaders.emplace_back(shader);
    NiShaderLibraryDescription* library = GetLibraryDescription();
    if (!library) {
        // The raw pointer outlives `created`, so this relies on SetLibraryDescription holding a
        // reference of its own.
        NiShaderLibraryDescriptionPtr created = new NiShaderLibraryDescription;
        SetLibraryDescription(created);
        library = created;
    }
    NiShaderInfo* info = shader->GetShaderInfo();
    library->AddShaderDescription(info);
    // A minimum above the maximum is an empty range, whose ends must not stretch the library's
    // range. For a range of 2 to 3, both 2 and 3 are added.
    const auto widen = [](uint32_t minimum, uint32_t maximum, auto add) {
        if (minimum <= maximum) {
            add(minimum);
            add(maximum);
        }
    };
    widen(info->GetMinVertexShaderVersion(), info->GetMaxVertexShaderVersion(),
          [&](uint32_t v) { library->AddVertexShaderVersion(v); });
    if (m_bDirect3D10) {
        widen(info->GetMinGeometryShaderVersion(), info->GetMaxGeometryShaderVersion(),
              [&](uint32_t v) { library->AddGeometryShaderVersion(v); });
    }
    widen(info->GetMinPixelShaderVersion(), info->GetMaxPixelShaderVersion(),
          [&](uint32_t v) { library->AddPixelShaderVersion(v); });
    widen(info->GetMinUserVersion(), info->GetMaxUserVersion(), [&](uint32_t v) { library->AddUserVersion(v); });
    library->AddPlatformFlags(info->GetPlatformFlags());
    return true;
}

NSBShader* NSBShaderLib::FindShader(const char* name) const
{
    if (!name) {
        return nullptr;
    }
    for (const NSBShaderPtr& shader : m_kShaders) {
        if (shader->GetName() && std::strcmp(shader->GetName(), name) == 0) {
            return shader;
        }
    }
    return nullptr;
}

NSBShader* NSBShaderLib::GetShaderAt(uint32_t index) const
{
    return index < m_kShaders.size() ? m_kShaders[index] : nullptr;
}

bool LoadNSBShaderFolder(NSBShaderLib* library, const char* directory, bool recurse)
{
    NSBShaderLoader* loader = NSBShaderLoader::GetInstance();
    const bool loaded = loader->LoadFolder(library, directory, recurse);
    // Destroying the instance drops its collected paths, so the next folder starts from an empty
    // list.
    NSBShaderLoader::DestroyInstance();
    return loaded;
}

NSBShaderLib* LoadNSBShaders(int directoryCount, const char* const* directories, bool recurse)
{
    return LoadNSBShaders(new NSBShaderLib, directoryCount, directories, recurse);
}

NSBShaderLib* LoadNSBShaders(NSBShaderLib* library, int directoryCount, const char* const* directories, bool recurse)
{
    // Handed out unreferenced, as the registry's library callbacks hand their libraries over.
    for (int i = 0; directories && i < directoryCount; ++i) {
        // A folder's result is ignored: one bad folder does not stop the others, and the shader
        // count below decides.
        LoadNSBShaderFolder(library, directories[i], recurse);
    }
    if (library->GetShaderCount() == 0) {
        NSBShaderLibPtr discarded = library;  // its last reference goes here
        return nullptr;
    }
    return library;
}

bool CreateBinaryShaderLibrary(NiRenderer* renderer, int directoryCount, const char* const* directories,
                               bool recurse, NiShaderLibrary** library)
{
    if (library) {
        *library = nullptr;
    }
    if (!library) {
        return false;
    }
    if (s_pfnD3D10Creator && renderer) {
        // A null from the creator is not final: the renderer may still be a Direct3D 9 one, which
        // is checked next.
        if (NiShaderLibrary* created = s_pfnD3D10Creator(renderer, directoryCount, directories, recurse)) {
            *library = created;
            return true;
        }
    }
    if (!NiIsKindOfClass<NiDX9Renderer>(renderer)) {
        return false;
    }
    NSBShaderLib* created = LoadNSBShaders(directoryCount, directories, recurse);
    if (!created) {
        return false;
    }
    created->SetRenderer(renderer);
    *library = created;
    return true;
}

D3D10BinaryLibraryCreator SetD3D10BinaryLibraryCreator(D3D10BinaryLibraryCreator creator)
{
    const D3D10BinaryLibraryCreator previous = s_pfnD3D10Creator;
    s_pfnD3D10Creator = creator;
    return previous;
}

void NSBShaderLibStartup()
{
    s_bStarted = true;
}

void NSBShaderLibShutdown()
{
    // With the flag down, a second shutdown or one without a start-up leaves the folder texts
    // alone.
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
    NiD3DShaderLibrary::SetShaderFolder(nullptr);
    NiD3DShaderLibrary::SetProgramFolder(nullptr);
}

bool NSBShaderLibIsStarted()
{
    return s_bStarted;
}
