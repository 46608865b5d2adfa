// Registers the effect library's start-up and shutdown with the engine when the program starts.
// Kept apart from NiD3DXEffectLibrary.cpp so that a program that uses the library without wanting
// it started by EngineStartup does not link this registration; the game pulls it in by calling
// NiD3DXEffectLibraryInstall().
#include "engine/shaderlib/NiD3DXEffectLibrary.h"

#include "engine/system/EngineStartup.h"

namespace {

int s_iInstallCount = 0;

const NiLibraryRegistration s_kRegistration(s_iInstallCount, NiD3DXEffectLibraryStartup, NiD3DXEffectLibraryShutdown);

} // namespace

int NiD3DXEffectLibraryInstall()
{
    // A further registration object only counts: the pair is registered once.
    NiLibraryRegistration again(s_iInstallCount, NiD3DXEffectLibraryStartup, NiD3DXEffectLibraryShutdown);
    return s_iInstallCount;
}
