// The Direct3D 10 library's start-up and shut-down with the engine.
#include "engine/d3d10/NiD3D10Library.h"

#include "D3D10TestEnvironment.h"
#include "engine/d3d10/NiD3D10Error.h"
#include "engine/d3d10/NiD3D10GeometryPacker.h"
#include "engine/d3d10/NiD3D10SCMDataName.h"
#include "engine/d3d10/NiD3D10VertexDescription.h"
#include "engine/system/EngineStartup.h"

#include <gtest/gtest.h>

#include <cstring>

// Checks the library's process-wide objects: the error record, the SCM data name, and the format
// and packer tables. The tests share one started library, brought up by the test environment, so a
// test that shuts it down has to start it again before it ends. Start-up and registration are both
// checked to be repeatable without a second effect.
TEST(NiD3D10Library, StartsAfterTheDirect3D9LibraryWithTheEngine)
{
    // The order is read from what the probe library recorded while it was starting, because once
    // start-up is over the live state no longer shows who came first.
    const ObservedStartUp& seen = GetObservedStartUp();
    ASSERT_TRUE(seen.probeRan) << "a library registered between the two renderer libraries was started";
    EXPECT_TRUE(seen.dx9Started) << "the Direct3D 9 library had started before it";
    EXPECT_FALSE(seen.d3d10Started) << "the Direct3D 10 library starts after it";
    EXPECT_TRUE(NiD3D10LibraryIsStarted());
}

TEST(NiD3D10Library, StartUpMakesTheErrorRecordTheDataNameAndTheFormatTables)
{
    ASSERT_NE(NiD3D10Error::GetInstance(), nullptr);
    EXPECT_EQ(NiD3D10Error::GetInstance()->GetLastErrorCode(), 0u);
    ASSERT_FALSE(NiD3D10SCMDataName::Get()->IsNull());
    EXPECT_STREQ(NiD3D10SCMDataName::Get()->CStr(), "__KVR_SCMData");
    EXPECT_EQ(NiD3D10VertexDescription::GetElementSize(2), 12u);
    EXPECT_NE(NiD3D10GeometryPacker::GetPackFunction(NiShaderDeclaration::SPTYPE_FLOAT3, 3), nullptr)
        << "the packer table is built";
}

TEST(NiD3D10Library, StartingTwiceCreatesEachObjectOnce)
{
    NiD3D10Error* record = NiD3D10Error::GetInstance();
    // An unchanged count shows that the second start-up neither took another reference on the name
    // nor left one behind.
    const uint32_t nameReferences = NiD3D10SCMDataName::Get()->GetRefCount();

    NiD3D10LibraryInit();

    EXPECT_EQ(NiD3D10Error::GetInstance(), record);
    EXPECT_EQ(NiD3D10SCMDataName::Get()->GetRefCount(), nameReferences);
}

TEST(NiD3D10Library, ShutDownWithoutStartUpChangesNothing)
{
    // This first call does the real shut-down. The assertions confirm that state, so that the
    // second call below is the one made without a start-up.
    NiD3D10LibraryShutdown();
    ASSERT_FALSE(NiD3D10LibraryIsStarted());
    ASSERT_EQ(NiD3D10Error::GetInstance(), nullptr);
    EXPECT_FALSE(NiD3D10GeometryPacker::HasTable()) << "shut-down destroys the packer table";
    ASSERT_TRUE(NiD3D10SCMDataName::Get()->IsNull());

    NiD3D10LibraryShutdown();

    EXPECT_FALSE(NiD3D10LibraryIsStarted());
    EXPECT_EQ(NiD3D10Error::GetInstance(), nullptr);
    EXPECT_TRUE(NiD3D10SCMDataName::Get()->IsNull());

    NiD3D10LibraryInit(); // as the rest of the executable expects it
    EXPECT_NE(NiD3D10Error::GetInstance(), nullptr);
    EXPECT_TRUE(NiD3D10GeometryPacker::HasTable());
}

TEST(NiD3D10Library, ASecondRegistrationRegistersNothing)
{
    const unsigned int registered = GetRegisteredLibraryCount();

    const int calls = NiD3D10LibraryRegister();

    // Register returns how often it has been called. A lower bound is used because the count grows
    // with each further call in the process.
    EXPECT_GE(calls, 2) << "the environment registered first";
    EXPECT_EQ(GetRegisteredLibraryCount(), registered);
}
