// The library's class table and its registration.
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiParticleLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

// Checks the particle library's class table and the create functions it registers with NifStream.
// The table is compared name by name with a fixed list and searched for duplicates; then each row
// that has a create function is looked up in the stream by name, called, and the type name of the
// object compared with the row. Registration is state shared by the whole process, so the second
// test needs the library started, shuts it down to see the lookups fail, and starts it again
// before it ends.
TEST(NiParticleLibrary, TableHoldsTheFiftyOneNamesOnceInRegistrationOrder)
{
    // Written out here rather than read from the library: a name dropped, misspelt or moved shows.
    const char* const expected[] = {
        "NiMeshParticleSystem", "NiMeshPSysData", "NiParticleSystem", "NiPSysAirFieldAirFrictionCtlr",
        "NiPSysAirFieldInheritVelocityCtlr", "NiPSysAirFieldModifier", "NiPSysAirFieldSpreadCtlr",
        "NiPSysAgeDeathModifier", "NiPSysBombModifier", "NiPSysBoundUpdateModifier", "NiPSysBoxEmitter",
        "NiPSysColliderManager", "NiPSysColorModifier", "NiPSysCylinderEmitter", "NiPSysData",
        "NiPSysDragFieldModifier", "NiPSysDragModifier", "NiPSysEmitterCtlr", "NiPSysEmitterCtlrData",
        "NiPSysEmitterDeclinationCtlr", "NiPSysEmitterDeclinationVarCtlr", "NiPSysEmitterInitialRadiusCtlr",
        "NiPSysEmitterLifeSpanCtlr", "NiPSysEmitterPlanarAngleCtlr", "NiPSysEmitterPlanarAngleVarCtlr",
        "NiPSysEmitterSpeedCtlr", "NiPSysFieldAttenuationCtlr", "NiPSysFieldMagnitudeCtlr",
        "NiPSysFieldMaxDistanceCtlr", "NiPSysGravityModifier", "NiPSysGravityFieldModifier",
        "NiPSysGravityStrengthCtlr", "NiPSysGrowFadeModifier", "NiPSysInitialRotAngleCtlr",
        "NiPSysInitialRotAngleVarCtlr", "NiPSysInitialRotSpeedCtlr", "NiPSysInitialRotSpeedVarCtlr",
        "NiPSysMeshEmitter", "NiPSysMeshUpdateModifier", "NiPSysModifierActiveCtlr", "NiPSysPlanarCollider",
        "NiPSysPositionModifier", "NiPSysRadialFieldModifier", "NiPSysResetOnLoopCtlr", "NiPSysRotationModifier",
        "NiPSysSpawnModifier", "NiPSysSphereEmitter", "NiPSysSphericalCollider", "NiPSysTurbulenceFieldModifier",
        "NiPSysUpdateCtlr", "NiPSysVortexFieldModifier",
    };
    // Stops the build if the list above is edited to another length, so that the test's name and
    // the list cannot drift apart.
    static_assert(std::size(expected) == 51);
    unsigned int count = 0;
    const NiCoreClassEntry* classes = NiParticleLibraryClasses(count);
    // Has to be fatal: the loop below indexes the expected list with the table's count.
    ASSERT_EQ(count, std::size(expected));
    for (unsigned int i = 0; i < count; ++i) {
        EXPECT_STREQ(classes[i].m_pcName, expected[i]) << "position " << i;
    }
    std::set<std::string> names;
    for (unsigned int i = 0; i < count; ++i) {
        EXPECT_TRUE(names.insert(classes[i].m_pcName).second) << classes[i].m_pcName;
    }
}

TEST(NiParticleLibrary, EveryBuiltRowMakesExactlyItsClassAndShutdownUnregistersAll)
{
    ASSERT_TRUE(NiParticleLibraryIsStarted());
    unsigned int count = 0;
    const NiCoreClassEntry* classes = NiParticleLibraryClasses(count);
    unsigned int built = 0;
    for (unsigned int i = 0; i < count; ++i) {
        SCOPED_TRACE(classes[i].m_pcName);
        // A row may carry a name without a create function. Such a name must not be found in the
        // stream either, and there is nothing to build, so the rest of the loop is skipped.
        if (!classes[i].m_pfnCreate) {
            EXPECT_EQ(NifStream::FindCreateFunction(classes[i].m_pcName), nullptr);
            continue;
        }
        ++built;
        EXPECT_EQ(NifStream::FindCreateFunction(classes[i].m_pcName), classes[i].m_pfnCreate);
        NiObjectPtr object = classes[i].m_pfnCreate();
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->GetType()->GetName(), classes[i].m_pcName);
    }
    // A lower bound, so further rows can gain create functions without a change here, while a
    // table full of null functions cannot pass by skipping each row.
    EXPECT_GE(built, 13u) << "the system, its data, controllers, emitters and life-cycle modifiers";

    NiParticleLibraryShutdown();
    EXPECT_FALSE(NiParticleLibraryIsStarted());
    for (unsigned int i = 0; i < count; ++i) {
        EXPECT_EQ(NifStream::FindCreateFunction(classes[i].m_pcName), nullptr) << classes[i].m_pcName;
    }
    NiParticleLibraryShutdown();  // a second shutdown does nothing
    // Starting again shows that a shutdown can be undone, and restores the registrations for tests
    // that run later in the same process and load particle blocks.
    NiParticleLibraryStartup();
    EXPECT_TRUE(NiParticleLibraryIsStarted());
    EXPECT_NE(NifStream::FindCreateFunction("NiParticleSystem"), nullptr);
    EXPECT_GE(NiParticleLibraryInstall(), 2) << "the static installer ran before this call";
}
