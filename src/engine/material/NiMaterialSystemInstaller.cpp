// Registers the material library's start-up and shutdown with the engine when the program starts.
// Kept apart from NiMaterialSystem.cpp so that only programs that call NiMaterialSystemInstall()
// (or otherwise link this file) have the engine run them.
#include "engine/material/NiMaterialSystem.h"

#include "engine/system/EngineStartup.h"

namespace {

int s_iInstallCount = 0;

int Install()
{
    if (s_iInstallCount++ == 0) {
        RegisterLibraryInitShutdown(NiMaterialSystemStartup, NiMaterialSystemShutdown);
    }
    return s_iInstallCount;
}

[[maybe_unused]] const int s_iInstalled = Install();

} // namespace

int NiMaterialSystemInstall()
{
    return Install();
}
