// The engine as the world library's tests need it: the core library (the player data's textures come
// from the engine's memory, checked for leaks at the end).
#include "support/engine/EngineTestEnvironment.h"

#include "engine/main/NiCoreLibrary.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall},
});

} // namespace
