/*
 * Answers a DirectX version query through an installed hook or, without one, by trying to create a
 * Direct3D 9 object and then reporting fixed numbers. The hook takes over the call completely,
 * including its return value and outputs.
 */
#include "platform/dxsetup/DirectXSetup.h"

#include <windows.h>

#include <unknwn.h>

namespace {

DirectXSetupVersionFn g_pfnVersionHook = nullptr;

// Direct3D 9 is asked for through the system library at run time, so this layer needs neither the
// Direct3D headers nor an import of d3d9.dll.
bool CanCreateDirect3D9()
{
    const HMODULE hLibrary = LoadLibraryW(L"d3d9.dll");
    if (hLibrary == nullptr)
        return false;
    using CreateFn = IUnknown*(WINAPI*)(UINT);
    const auto pfnCreate =
        reinterpret_cast<CreateFn>(reinterpret_cast<void*>(GetProcAddress(hLibrary, "Direct3DCreate9")));
    bool bCreated = false;
    if (pfnCreate != nullptr) {
        constexpr UINT kSdkVersion = 32; // D3D_SDK_VERSION of DirectX 9.0c
        // Creation returns null on failure. The object is only a probe, so its reference is
        // released at once, before FreeLibrary can unload the code behind it.
        if (IUnknown* pDirect3D = pfnCreate(kSdkVersion)) {
            pDirect3D->Release();
            bCreated = true;
        }
    }
    FreeLibrary(hLibrary);
    return bCreated;
}

int BuiltInVersionQuery(unsigned long* pdwVersion, unsigned long* pdwRevision)
{
    // Tested before either output is written, so a failed query leaves both unchanged.
    if (!CanCreateDirect3D9())
        return 0;
    if (pdwVersion != nullptr)
        *pdwVersion = kDirectXSetupVersion;
    if (pdwRevision != nullptr)
        *pdwRevision = kDirectXSetupRevision;
    return 1;
}

} // namespace

int DirectXSetupGetVersion(unsigned long* pdwVersion, unsigned long* pdwRevision)
{
    if (g_pfnVersionHook != nullptr)
        return g_pfnVersionHook(pdwVersion, pdwRevision);
    return BuiltInVersionQuery(pdwVersion, pdwRevision);
}

DirectXSetupVersionFn SetDirectXSetupVersionHook(DirectXSetupVersionFn pfnHook)
{
    // Returning the old hook lets a caller put it back afterwards.
    const DirectXSetupVersionFn pfnPrevious = g_pfnVersionHook;
    g_pfnVersionHook = pfnHook;
    return pfnPrevious;
}
