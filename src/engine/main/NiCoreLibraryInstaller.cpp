// Installs the core library's start-up and shutdown in the engine's core-library slot when the
// program starts, and the time controllers' hook that marks a geometry's vertices volatile when a
// vertex-changing controller joins it. Kept apart from NiCoreLibrary.cpp so that a program (or a test) that uses the
// core functions without wanting them run by EngineStartup does not link this initialiser; the
// game pulls it in by calling NiCoreLibraryInstall().
#include "engine/main/NiCoreLibrary.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiTimeController.h"
#include "engine/system/EngineStartup.h"

namespace {

int s_iInstallCount = 0;

int Install()
{
    if (s_iInstallCount++ == 0) {
        SetCoreLibraryHooks(NiCoreLibraryStartup, NiCoreLibraryShutdown);
        NiTimeController::SetMarkVerticesVolatileFunction(&NiGeometry::MarkVerticesVolatile);
    }
    return s_iInstallCount;
}

[[maybe_unused]] const int s_iInstalled = Install();

} // namespace

int NiCoreLibraryInstall()
{
    return Install();
}
