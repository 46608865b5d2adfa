// The engine as the game starts it for the audio library: the core and audio libraries.
#include "support/engine/EngineTestEnvironment.h"

#include "engine/audio/NiAudioLibrary.h"
#include "engine/main/NiCoreLibrary.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiAudioLibraryInstall},
});

} // namespace
