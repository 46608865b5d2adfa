// The engine as the game starts it for the collision library: the core and collision libraries, and
// the test's own streamable class (VolumeTestSupport.h) for the stream tests.
#include "VolumeTestSupport.h"

#include "support/engine/EngineTestEnvironment.h"

#include "engine/collision/NiCollisionLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/object/NifStream.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiCollisionLibraryInstall},
    .afterStartup =
        [] { NifStream::RegisterStreamableClass("TestVolumeHolder", test::TestVolumeHolder::CreateObject); },
    .beforeShutdown = [] { NifStream::UnregisterStreamableClass("TestVolumeHolder"); },
});

} // namespace
