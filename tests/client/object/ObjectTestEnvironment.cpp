// The engine for the object library: the core, animation and collision (the models' pick boxes)
// libraries; objects, records and model-table entries all come from the engine allocator.
#include "support/engine/EngineTestEnvironment.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/main/NiCoreLibrary.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiAnimationLibraryInstall, NiCollisionLibraryInstall},
});

} // namespace
