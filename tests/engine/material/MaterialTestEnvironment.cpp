// The engine as the game starts it for the material library: the core library and the material system.
#include "support/engine/EngineTestEnvironment.h"

#include "engine/main/NiCoreLibrary.h"
#include "engine/material/NiMaterialSystem.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiMaterialSystemInstall},
});

} // namespace
