// The engine as the world engine's tests need it: the core, animation (camera files carry transform
// controllers; map models carry collision volumes), material and Direct3D 9 renderer libraries, started
// as the game's engine starts them (without the material library a renderer has no default material,
// so a model without a shader of its own draws with the error shader); the render entries' free lists
// are emptied before shutdown so the leak check sees only what the tests left.
#include "client/map/CGeometry.h"

#include "support/engine/EngineTestEnvironment.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/material/NiMaterialSystem.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiAnimationLibraryInstall, NiCollisionLibraryInstall,
                   NiMaterialSystemInstall, NiDX9RendererLibraryInstall},
    .beforeShutdown = [] { DestroyGeometryPools(); },
});

} // namespace
