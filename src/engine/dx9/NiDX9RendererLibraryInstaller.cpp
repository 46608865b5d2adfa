// Registers the renderer library's start-up and shutdown with the engine when the program starts.
// Kept apart from NiDX9RendererLibrary.cpp so that a program (or a test) that uses the library
// without wanting it started by EngineStartup does not link this registration; the game pulls it in
// by calling NiDX9RendererLibraryInstall().
#include "engine/dx9/NiDX9RendererLibrary.h"

#include "engine/system/EngineStartup.h"

namespace {

int s_iInstallCount = 0;

const NiLibraryRegistration s_kRegistration(s_iInstallCount, NiDX9RendererLibraryStartup,
                                            NiDX9RendererLibraryShutdown);

} // namespace

int NiDX9RendererLibraryInstall()
{
    // A further registration object only counts: the pair is registered once.
    NiLibraryRegistration again(s_iInstallCount, NiDX9RendererLibraryStartup, NiDX9RendererLibraryShutdown);
    return s_iInstallCount;
}
