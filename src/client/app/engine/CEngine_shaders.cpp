// The engine facade's shader system: the registry's callbacks, the program folder, the shader
// descriptions compiled into binary shaders and the two shader libraries of "Data/Shaders".
#include "client/app/engine/CEngine.h"
#include "client/app/engine/ShaderLibraryCreators.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBShaderLib.h"
#include "engine/shaderlib/NSBShaderLoader.h"
#include "engine/shaderlib/NiD3DXEffectShaderLib.h"
#include "engine/system/EngineServices.h"

namespace {

// The registry's create callback has no parameter for a creator, so the two adapters below read
// theirs from this shared pair at the moment they are called. A pair installed later takes effect
// with the next library load.
sSHADER_LIBRARY_CREATORS g_kCreators{};

constexpr char kShaderFolder[] = "Data/Shaders";
constexpr char kProgramFolder[] = "Data/Shaders/Common";

// The registry's own error reports go nowhere.
int IgnoreShaderError(const char* /*pcText*/, uint32_t /*uCode*/, uint32_t /*uExtraCode*/)
{
    return 0;
}

// Parser name and renderer are ignored: whichever parser the registry asks for, the given folder
// is compiled and the result of CompileShaderDirectory goes back unchanged.
unsigned int RunShaderParsers(const char* /*pcParserName*/, NiRenderer* /*pRenderer*/, const char* pcDirectory,
                              bool bRecurse)
{
    return CompileShaderDirectory(pcDirectory, bRecurse);
}

bool CreateLibrary(ShaderLibraryCreator pfnCreator, NiRenderer* pRenderer, int nDirectoryCount,
                   const char* const* ppDirectories, bool bRecurse, NiShaderLibrary** ppLibrary)
{
    // Cleared before the creator is tested, so a caller that gets false for a missing creator
    // finds null and not a stale pointer. The out pointer itself may be null.
    if (ppLibrary != nullptr)
        *ppLibrary = nullptr;
    if (pfnCreator == nullptr)
        return false;
    return pfnCreator(pRenderer, nDirectoryCount, ppDirectories, bRecurse, ppLibrary);
}

bool CreateBinaryLibrary(const char* /*pcLibraryName*/, NiRenderer* pRenderer, int nDirectoryCount,
                         const char* const* ppDirectories, bool bRecurse, NiShaderLibrary** ppLibrary)
{
    return CreateLibrary(g_kCreators.pfnBinary, pRenderer, nDirectoryCount, ppDirectories, bRecurse, ppLibrary);
}

bool CreateEffectLibrary(const char* /*pcLibraryName*/, NiRenderer* pRenderer, int nDirectoryCount,
                         const char* const* ppDirectories, bool bRecurse, NiShaderLibrary** ppLibrary)
{
    return CreateLibrary(g_kCreators.pfnEffect, pRenderer, nDirectoryCount, ppDirectories, bRecurse, ppLibrary);
}

void ShowShaderError(const char* pcText)
{
    EngineMessageHook(pcText, "ERROR", nullptr);
}

} // namespace

sSHADER_LIBRARY_CREATORS SetShaderLibraryCreators(const sSHADER_LIBRARY_CREATORS& kCreators)
{
    // Has to be a copy: a reference would show the new pair after the next line. Handing the
    // returned pair back to this function restores the earlier state.
    const sSHADER_LIBRARY_CREATORS kPrevious = g_kCreators;
    g_kCreators = kCreators;
    return kPrevious;
}

const sSHADER_LIBRARY_CREATORS& GetShaderLibraryCreators()
{
    return g_kCreators;
}

// Each slot is filled on its own, so a second call changes nothing. With pfnBinary set and
// pfnEffect null, the binary creator is kept and only CreateD3DXEffectShaderLibrary is added.
void InstallShaderLibraryCreators()
{
    // A creator already installed (a test's) stays.
    sSHADER_LIBRARY_CREATORS kCreators = GetShaderLibraryCreators();
    if (kCreators.pfnBinary == nullptr)
        kCreators.pfnBinary = &CreateBinaryShaderLibrary;
    if (kCreators.pfnEffect == nullptr)
        kCreators.pfnEffect = &CreateD3DXEffectShaderLibrary;
    SetShaderLibraryCreators(kCreators);
}

bool CEngine::InitShaderSystem()
{
    NiShaderRegistry::SetErrorCallback(&IgnoreShaderError);
    NiShaderRegistry::AddProgramDirectory(kProgramFolder);

    // The callback must be in place before RunParsers, and the parsers run before the loads below
    // because those read the same folder the shaders are compiled from.
    NiShaderRegistry::SetRunParserCallback(&RunShaderParsers);
    NiShaderRegistry::RunParsers(nullptr, kShaderFolder, true);

    const char* const apcFolders[] = {kShaderFolder};
    bool bLoaded = true;
    // The registry is given one create callback at a time, so it is switched before each load:
    // first the binary adapter, then the effect adapter.
    NiShaderRegistry::SetLibraryCreateCallback(&CreateBinaryLibrary);
    // The effect library is tried only once the binary one has loaded, so at most one of the two
    // load messages appears.
    if (!NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, 1, apcFolders, true)) {
        ShowShaderError("Failed to load shader library!");
        bLoaded = false;
    } else {
        NiShaderRegistry::SetLibraryCreateCallback(&CreateEffectLibrary);
        if (!NiShaderRegistry::LoadAndRegisterShaderLibrary(nullptr, 1, apcFolders, true)) {
            ShowShaderError("Failed to load Fx shader library!");
            bLoaded = false;
        }
    }
    if (!bLoaded)
        ShowShaderError("Failed to run shader parsers!");
    return bLoaded;
}
