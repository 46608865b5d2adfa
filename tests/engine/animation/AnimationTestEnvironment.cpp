// The engine as the game starts it for the animation library: the core start-up makes the
// shared-string table and the class registry, the animation start-up registers its classes, and the
// test classes are registered after them.
#include "InterpTestSupport.h"
#include "KeyTestSupport.h"

#include "support/engine/EngineTestEnvironment.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

namespace test {
namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiAnimationLibraryInstall},
    .afterStartup =
        [] {
            NifStream::RegisterStreamableClass("TestKeyArrayObject", TestKeyArrayObject::CreateObject);
            RegisterInterpTestClasses();
        },
    .afterShutdown = [] { EXPECT_FALSE(NiAnimationLibraryIsStarted()) << "engine shutdown stops the library"; },
});

} // namespace
} // namespace test
