// Registers the particle library's start-up and shutdown with the engine when the program starts.
// Kept apart from NiParticleLibrary.cpp so that only programs that call NiParticleLibraryInstall()
// (or otherwise link this file) have the engine run them.
#include "engine/particle/NiParticleLibrary.h"

#include "engine/system/EngineStartup.h"

namespace {

int s_iInstallCount = 0;

int Install()
{
    if (s_iInstallCount++ == 0) {
        RegisterLibraryInitShutdown(NiParticleLibraryStartup, NiParticleLibraryShutdown);
    }
    return s_iInstallCount;
}

[[maybe_unused]] const int s_iInstalled = Install();

} // namespace

int NiParticleLibraryInstall()
{
    return Install();
}
