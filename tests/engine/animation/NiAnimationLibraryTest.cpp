// The animation library joins the engine's start-up sequence through its install function.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/system/EngineStartup.h"

#include <gtest/gtest.h>

TEST(NiAnimationLibrary, EngineStartupStartedTheLibraryOnce)
{
    EXPECT_TRUE(NiAnimationLibraryIsStarted()) << "the test environment's EngineStartup ran it";
    const unsigned int libraries = GetRegisteredLibraryCount();
    EXPECT_GE(NiAnimationLibraryInstall(), 2) << "the static registration ran first";
    EXPECT_EQ(GetRegisteredLibraryCount(), libraries) << "a second install registers nothing";
    NiAnimationLibraryStartup();  // a second start-up does nothing
    EXPECT_TRUE(NiAnimationLibraryIsStarted());
}
