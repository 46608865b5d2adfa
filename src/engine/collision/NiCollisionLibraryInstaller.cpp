// Registers the collision library's start-up and shutdown with the engine when the program starts.
// Kept apart from NiCollisionLibrary.cpp so that only programs that call NiCollisionLibraryInstall()
// (or otherwise link this file) have the engine run them.
#include "engine/collision/NiCollisionLibrary.h"

#include "engine/system/EngineStartup.h"

namespace {

int s_iInstallCount = 0;

int Install()
{
    if (s_iInstallCount++ == 0) {
        RegisterLibraryInitShutdown(NiCollisionLibraryStartup, NiCollisionLibraryShutdown);
    }
    return s_iInstallCount;
}

[[maybe_unused]] const int s_iInstalled = Install();

} // namespace

int NiCollisionLibraryInstall()
{
    return Install();
}
