// Registers the audio library's start-up and shutdown with the engine when the program starts.
// Kept apart from NiAudioLibrary.cpp so that only programs that call NiAudioLibraryInstall()
// (or otherwise link this file) have the engine run them.
#include "engine/audio/NiAudioLibrary.h"

#include "engine/system/EngineStartup.h"

namespace {

int s_iInstallCount = 0;

int Install()
{
    if (s_iInstallCount++ == 0) {
        RegisterLibraryInitShutdown(NiAudioLibraryStartup, NiAudioLibraryShutdown);
    }
    return s_iInstallCount;
}

[[maybe_unused]] const int s_iInstalled = Install();

} // namespace

int NiAudioLibraryInstall()
{
    return Install();
}
