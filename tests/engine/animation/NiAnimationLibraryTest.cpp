// The animation library joins the engine's start-up sequence through its install function.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NifStream.h"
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

TEST(NiAnimationLibrary, StartupRegisteredEveryStreamableClassUnderItsOwnName)
{
    unsigned int count = 0;
    const NiCoreClassEntry* classes = NiAnimationLibraryClasses(count);
    ASSERT_GT(count, 0u);
    for (unsigned int i = 0; i < count; ++i) {
        const NifStream::CreateFunction create = NifStream::FindCreateFunction(classes[i].m_pcName);
        ASSERT_NE(create, nullptr) << classes[i].m_pcName;
        const NiObjectPtr object(create());
        EXPECT_STREQ(object->GetType()->GetName(), classes[i].m_pcName);
    }
    for (const char* name : {"NiFloatData", "NiColorData", "NiBoolData", "NiTransformData", "NiFloatInterpolator",
                             "NiColorInterpolator", "NiBoolInterpolator", "NiBoolTimelineInterpolator", "NiPosData",
                             "NiRotData", "NiTransformInterpolator", "NiQuaternionInterpolator",
                             "NiPoint3Interpolator"}) {
        EXPECT_NE(NifStream::FindCreateFunction(name), nullptr) << name;
    }
}

TEST(NiAnimationLibrary, AbstractBasesAndTasksAreNotCreatable)
{
    for (const char* name : {"NiInterpolator", "NiKeyBasedInterpolator", "NiBlendInterpolator", "NiInterpController",
                             "NiSingleInterpController", "NiBoolInterpController", "NiFloatInterpController",
                             "NiPoint3InterpController", "NiExtraDataController", "NiFloatController", "NiTask",
                             "NiGeomMorpherUpdateTask"}) {
        EXPECT_EQ(NifStream::FindCreateFunction(name), nullptr) << name;
    }
    for (const char* name : {"NiVisController", "NiRollController", "NiTextureTransformController",
                             "NiTextKeyExtraData", "NiStringPalette"}) {
        EXPECT_NE(NifStream::FindCreateFunction(name), nullptr) << name;
    }
}
