// Registers the binary shader library's start-up and shutdown with the engine when the program
// starts; the game pulls it in by calling NSBShaderLibInstall() (a registration object alone in a
// static library would be dropped by the linker).
#include "engine/shaderlib/NSBShaderLib.h"

#include "engine/system/EngineStartup.h"

namespace {

int s_iInstallCount = 0;

const NiLibraryRegistration s_kRegistration(s_iInstallCount, NSBShaderLibStartup, NSBShaderLibShutdown);

} // namespace

int NSBShaderLibInstall()
{
    // A further registration object only counts: the pair is registered once.
    NiLibraryRegistration again(s_iInstallCount, NSBShaderLibStartup, NSBShaderLibShutdown);
    return s_iInstallCount;
}
