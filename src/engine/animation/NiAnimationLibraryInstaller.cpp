// Registers the animation library's start-up and shutdown with the engine when the program starts.
// Kept apart from NiAnimationLibrary.cpp so that a program (or a test) that uses the library without
// wanting it started by EngineStartup does not link this registration; the game pulls it in by
// calling NiAnimationLibraryInstall().
#include "engine/animation/NiAnimationLibrary.h"

#include "engine/system/EngineStartup.h"

namespace {

int s_iInstallCount = 0;

const NiLibraryRegistration s_kRegistration(s_iInstallCount, NiAnimationLibraryStartup, NiAnimationLibraryShutdown);

} // namespace

int NiAnimationLibraryInstall()
{
    // A further registration object only counts: the pair is registered once.
    NiLibraryRegistration again(s_iInstallCount, NiAnimationLibraryStartup, NiAnimationLibraryShutdown);
    return s_iInstallCount;
}
