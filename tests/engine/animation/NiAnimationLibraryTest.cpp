// The animation library joins the engine's start-up sequence through its install function.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineStartup.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

// The library's state is process-wide: the started flag, the library count and the registered
// names are shared with the tests below. This test therefore adds nothing that needs undoing and
// leaves the library started, as it found it.
TEST(NiAnimationLibrary, EngineStartupStartedTheLibraryOnce)
{
    EXPECT_TRUE(NiAnimationLibraryIsStarted()) << "the test environment's EngineStartup ran it";
    // Taken before the extra install, so the later comparison holds however many libraries this
    // program links in.
    const unsigned int libraries = GetRegisteredLibraryCount();
    // The result counts the installs made so far. The static registration made the first, so this
    // call must give at least 2; a lower bound still holds if the tests are repeated in one
    // process.
    EXPECT_GE(NiAnimationLibraryInstall(), 2) << "the static registration ran first";
    EXPECT_EQ(GetRegisteredLibraryCount(), libraries) << "a second install registers nothing";
    NiAnimationLibraryStartup();  // a second start-up does nothing
    EXPECT_TRUE(NiAnimationLibraryIsStarted());
}

// Every name the library registers, in order, and the class it creates. Three old names are
// aliases.
const std::pair<const char*, const char*> REGISTERED[] = {
    {"NiAlphaController", "NiAlphaController"},
    {"NiBSplineBasisData", "NiBSplineBasisData"},
    {"NiBSplineData", "NiBSplineData"},
    {"NiBSplineColorInterpolator", "NiBSplineColorInterpolator"},
    {"NiBSplineCompColorInterpolator", "NiBSplineCompColorInterpolator"},
    {"NiBSplineCompFloatInterpolator", "NiBSplineCompFloatInterpolator"},
    {"NiBSplineCompPoint3Interpolator", "NiBSplineCompPoint3Interpolator"},
    {"NiBSplineCompTransformInterpolator", "NiBSplineCompTransformInterpolator"},
    {"NiBSplineFloatInterpolator", "NiBSplineFloatInterpolator"},
    {"NiBSplinePoint3Interpolator", "NiBSplinePoint3Interpolator"},
    {"NiBSplineTransformInterpolator", "NiBSplineTransformInterpolator"},
    {"NiBlendAccumTransformInterpolator", "NiBlendAccumTransformInterpolator"},
    {"NiBlendBoolInterpolator", "NiBlendBoolInterpolator"},
    {"NiBlendColorInterpolator", "NiBlendColorInterpolator"},
    {"NiBlendFloatInterpolator", "NiBlendFloatInterpolator"},
    {"NiBlendPoint3Interpolator", "NiBlendPoint3Interpolator"},
    {"NiBlendQuaternionInterpolator", "NiBlendQuaternionInterpolator"},
    {"NiBlendTransformInterpolator", "NiBlendTransformInterpolator"},
    {"NiBoneLODController", "NiBoneLODController"},
    {"NiBoolData", "NiBoolData"},
    {"NiBoolInterpolator", "NiBoolInterpolator"},
    {"NiBoolTimelineInterpolator", "NiBoolTimelineInterpolator"},
    {"NiColorData", "NiColorData"},
    {"NiColorExtraDataController", "NiColorExtraDataController"},
    {"NiColorInterpolator", "NiColorInterpolator"},
    {"NiControllerManager", "NiControllerManager"},
    {"NiControllerSequence", "NiControllerSequence"},
    {"NiFlipController", "NiFlipController"},
    {"NiFloatData", "NiFloatData"},
    {"NiFloatExtraDataController", "NiFloatExtraDataController"},
    {"NiFloatInterpolator", "NiFloatInterpolator"},
    {"NiFloatsExtraDataController", "NiFloatsExtraDataController"},
    {"NiFloatsExtraDataPoint3Controller", "NiFloatsExtraDataPoint3Controller"},
    {"NiGeomMorpherController", "NiGeomMorpherController"},
    {"NiKeyframeController", "NiTransformController"},
    {"NiKeyframeData", "NiTransformData"},
    {"NiLightColorController", "NiLightColorController"},
    {"NiLightDimmerController", "NiLightDimmerController"},
    {"NiLookAtController", "NiLookAtController"},
    {"NiLookAtInterpolator", "NiLookAtInterpolator"},
    {"NiMaterialColorController", "NiMaterialColorController"},
    {"NiMorphData", "NiMorphData"},
    {"NiMultiTargetTransformController", "NiMultiTargetTransformController"},
    {"NiPathController", "NiPathController"},
    {"NiPathInterpolator", "NiPathInterpolator"},
    {"NiPoint3Interpolator", "NiPoint3Interpolator"},
    {"NiPosData", "NiPosData"},
    {"NiQuaternionInterpolator", "NiQuaternionInterpolator"},
    {"NiRollController", "NiRollController"},
    {"NiRotData", "NiRotData"},
    {"NiStringPalette", "NiStringPalette"},
    {"NiTextKeyExtraData", "NiTextKeyExtraData"},
    {"NiTextureTransformController", "NiTextureTransformController"},
    {"NiTransformController", "NiTransformController"},
    {"NiTransformData", "NiTransformData"},
    {"NiTransformInterpolator", "NiTransformInterpolator"},
    {"NiVisController", "NiVisController"},
    {"NiVisData", "NiBoolData"},
};

// The library's own list and the table above are walked with one index, so the order is checked as
// well as the content. A class added to the library needs its row at the same place here.
TEST(NiAnimationLibrary, StartupRegisteredEveryNameWithTheClassItCreates)
{
    unsigned int count = 0;
    const NiCoreClassEntry* classes = NiAnimationLibraryClasses(count);
    // Stops the test on a mismatch, because the loop runs to the library's count and would read
    // past the end of the table if that were larger.
    ASSERT_EQ(count, std::size(REGISTERED));
    for (unsigned int i = 0; i < count; ++i) {
        EXPECT_STREQ(classes[i].m_pcName, REGISTERED[i].first) << "registration order";
        // The lookup goes through the stream's registry rather than the library's list, so it
        // shows that start-up really handed the name over.
        const NifStream::CreateFunction create = NifStream::FindCreateFunction(REGISTERED[i].first);
        // The pointer is called on the next line, so a missing name has to end the test here.
        ASSERT_NE(create, nullptr) << REGISTERED[i].first;
        // The smart pointer releases the new object at the end of each pass. The object's own type
        // name is compared with the second column, so "NiVisData" must yield an object that
        // reports "NiBoolData".
        const NiObjectPtr object(create());
        EXPECT_STREQ(object->GetType()->GetName(), REGISTERED[i].second) << REGISTERED[i].first;
    }
    // The key texts have their values only while the library is started; the shutdown test expects
    // them to be empty strings afterwards.
    EXPECT_STREQ(NiAnimationLibraryStartKeyText(), "start");
    EXPECT_STREQ(NiAnimationLibraryEndKeyText(), "end");
}

// This test takes the library down for the whole process, so it must start it again before it
// ends. The checks in between are EXPECT and not ASSERT: a failed one does not leave the test
// early and skip the restart.
TEST(NiAnimationLibrary, ShutdownUnregistersEveryNameAndReleasesTheKeyTexts)
{
    NiAnimationLibraryShutdown();
    EXPECT_FALSE(NiAnimationLibraryIsStarted());
    // The aliases have rows of their own, so "NiVisData" has to disappear as well as "NiBoolData".
    for (const auto& entry : REGISTERED) {
        EXPECT_EQ(NifStream::FindCreateFunction(entry.first), nullptr) << entry.first;
    }
    EXPECT_EQ(NiAnimationLibraryStartKeyText(), NiSharedString());
    EXPECT_EQ(NiAnimationLibraryEndKeyText(), NiSharedString());
    NiAnimationLibraryShutdown();  // a second shutdown does nothing

    NiAnimationLibraryStartup();  // back for the other tests
    // The whole table is looked up again to show that a start-up after a shutdown brings back
    // every name, aliases included.
    for (const auto& entry : REGISTERED) {
        EXPECT_NE(NifStream::FindCreateFunction(entry.first), nullptr) << entry.first;
    }
    EXPECT_STREQ(NiAnimationLibraryStartKeyText(), "start");
}

// A class can be registered only if it can be created by name, which the bases and task types in
// the first list cannot.
TEST(NiAnimationLibrary, AbstractBasesAndTasksAreNotCreatable)
{
    for (const char* name : {"NiInterpolator", "NiKeyBasedInterpolator", "NiBlendInterpolator", "NiInterpController",
                             "NiSingleInterpController", "NiBoolInterpController", "NiFloatInterpController",
                             "NiPoint3InterpController", "NiExtraDataController", "NiFloatController", "NiTask",
                             "NiGeomMorpherUpdateTask"}) {
        EXPECT_EQ(NifStream::FindCreateFunction(name), nullptr) << name;
    }
    // The counterpart to the first list: these lookups succeed, so the null results above come
    // from the names themselves and not from a library that is shut down.
    for (const char* name : {"NiVisController", "NiRollController", "NiTextureTransformController",
                             "NiTextKeyExtraData", "NiStringPalette"}) {
        EXPECT_NE(NifStream::FindCreateFunction(name), nullptr) << name;
    }
}
