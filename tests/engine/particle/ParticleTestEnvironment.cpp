// The engine as the game starts it for the particle library: the core, animation, particle and
// Direct3D 9 renderer libraries (the drawing tests need the renderer's), in that order.
#include "support/engine/EngineTestEnvironment.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/particle/NiParticleLibrary.h"

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiAnimationLibraryInstall, NiParticleLibraryInstall,
                   NiDX9RendererLibraryInstall},
    .afterShutdown = [] { EXPECT_FALSE(NiParticleLibraryIsStarted()) << "engine shutdown stops the library"; },
});

} // namespace
