// Start-up and shutdown of the collision library, and the volume makers it lends out.
#include "VolumeTestSupport.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <thread>

// The library is process-wide state that is ready before any test runs. Starting it fills the
// dispatch tables, the stream makers of the volume kinds and the creation function that lets a NIF
// stream build NiCollisionData. The tests in this suite share that state, so one that shuts the
// library down must start it again.
TEST(NiCollisionLibrary, StartedByTheEngine)
{
    EXPECT_TRUE(NiCollisionLibraryIsStarted());
    // Each call adds to the count it returns, so this call changes it. The lower bound of 2 also
    // holds when the test is repeated in one process.
    EXPECT_GE(NiCollisionLibraryInstall(), 2) << "the static installer ran before this call";
    EXPECT_NE(NiBoundingVolume::PairOverlapTable, nullptr);
    for (int kind = 0; kind < NiBoundingVolume::KIND_COUNT; ++kind) {
        EXPECT_NE(NiBoundingVolume::CreateFromStreamTable[kind], nullptr) << kind;
    }
    EXPECT_NE(NifStream::FindCreateFunction("NiCollisionData"), nullptr);
}

TEST(NiCollisionLibrary, SecondStartupChangesNothing)
{
    const auto* pairOverlap = NiBoundingVolume::PairOverlapTable;
    const auto* pairContact = NiBoundingVolume::PairContactTable;
    const auto* triangleOverlap = NiBoundingVolume::TriangleOverlapTable;
    const auto* triangleContact = NiBoundingVolume::TriangleContactTable;
    // Held by value, so the comparison after the second startup is with the old pointers and not
    // with the same object again.
    const auto makers = NiGetCollisionVolumeMakers();
    NiCollisionLibraryStartup();
    EXPECT_EQ(NiBoundingVolume::PairOverlapTable, pairOverlap);
    EXPECT_EQ(NiBoundingVolume::PairContactTable, pairContact);
    EXPECT_EQ(NiBoundingVolume::TriangleOverlapTable, triangleOverlap);
    EXPECT_EQ(NiBoundingVolume::TriangleContactTable, triangleContact);
    // One maker stands for the set: a startup that filled it again with other functions would show
    // here.
    EXPECT_EQ(NiGetCollisionVolumeMakers().m_pfnNewSphere, makers.m_pfnNewSphere);
}

// Everything the startup provided has to be withdrawn. The test restarts the library before it
// ends, because the tests that follow in the process need the tables.
TEST(NiCollisionLibrary, ShutdownTakesTablesAndMakersAway)
{
    NiCollisionLibraryShutdown();
    EXPECT_FALSE(NiCollisionLibraryIsStarted());
    EXPECT_EQ(NiBoundingVolume::PairOverlapTable, nullptr);
    EXPECT_EQ(NiBoundingVolume::PairContactTable, nullptr);
    EXPECT_EQ(NiBoundingVolume::TriangleOverlapTable, nullptr);
    EXPECT_EQ(NiBoundingVolume::TriangleContactTable, nullptr);
    // This table is an array that stays in place, so its entries are cleared one by one, whereas
    // the other tables are reached through pointers that become null.
    for (int kind = 0; kind < NiBoundingVolume::KIND_COUNT; ++kind) {
        EXPECT_EQ(NiBoundingVolume::CreateFromStreamTable[kind], nullptr) << kind;
    }
    // The accessor still works after the shutdown; callers get makers that are null and have to
    // look before calling one.
    const NiCollisionVolumeMakers& makers = NiGetCollisionVolumeMakers();
    EXPECT_EQ(makers.m_pfnTemporarySphere, nullptr);
    EXPECT_EQ(makers.m_pfnNewSphere, nullptr);
    EXPECT_EQ(makers.m_pfnNewFittedBox, nullptr);
    EXPECT_EQ(NifStream::FindCreateFunction("NiCollisionData"), nullptr);

    // Without the tables the tests answer false and streams make no volumes.
    NiSphereBV a;
    NiSphereBV b;
    EXPECT_FALSE(NiBoundingVolume::PairOverlaps(1.0f, &a, NiPoint3::ZERO, &b, NiPoint3::ZERO));
    test::BlockBytes bytes;
    bytes.I32(NiBoundingVolume::SPHERE_BV).Point(0.0f, 0.0f, 0.0f).F32(1.0f);
    test::VolumePtr volume;
    // A known kind without its maker is treated like an unknown one: the load succeeds and the
    // volume stays null.
    EXPECT_TRUE(test::LoadVolumeBlock(bytes.Data(), volume));
    EXPECT_FALSE(volume);

    NiCollisionLibraryShutdown();  // a second shutdown does nothing
    // Shutdowns are not counted: after two of them a single startup brings everything back.
    NiCollisionLibraryStartup();
    EXPECT_TRUE(NiCollisionLibraryIsStarted());
    EXPECT_TRUE(NiBoundingVolume::PairOverlaps(1.0f, &a, NiPoint3::ZERO, &b, NiPoint3::ZERO));
    EXPECT_NE(NifStream::FindCreateFunction("NiCollisionData"), nullptr);
}

TEST(NiCollisionLibrary, VolumeMakers)
{
    const NiCollisionVolumeMakers& makers = NiGetCollisionVolumeMakers();
    ASSERT_NE(makers.m_pfnNewSphere, nullptr);

    // The caller owns what the two makers for new volumes return, so the results go into owning
    // pointers.
    test::VolumePtr sphere(makers.m_pfnNewSphere(NiPoint3(1.0f, 2.0f, 3.0f), 4.0f));
    EXPECT_TRUE(sphere->IsEqual(NiSphereBV(NiPoint3(1.0f, 2.0f, 3.0f), 4.0f)));

    const NiPoint3 points[] = {{0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f}};
    test::VolumePtr box(makers.m_pfnNewFittedBox(2, points));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsEqual(*test::VolumePtr(NiBoxBV::CreateFittedToPoints(2, points))));
    // No points means no box, so the result has to be tested before use.
    EXPECT_EQ(makers.m_pfnNewFittedBox(0, points), nullptr);

    // The temporary sphere is the calling thread's own: reused on this thread, another on the next.
    NiBoundingVolume* first = makers.m_pfnTemporarySphere(NiPoint3(1.0f, 0.0f, 0.0f), 2.0f);
    NiBoundingVolume* second = makers.m_pfnTemporarySphere(NiPoint3(0.0f, 1.0f, 0.0f), 3.0f);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->IsEqual(NiSphereBV(NiPoint3(0.0f, 1.0f, 0.0f), 3.0f)));
    NiBoundingVolume* otherThreads = nullptr;
    // Joined at once, so the pointer is written before it is read. Only its address is compared
    // afterwards, since the sphere belonged to a thread that has ended.
    std::thread([&] { otherThreads = makers.m_pfnTemporarySphere(NiPoint3::ZERO, 1.0f); }).join();
    EXPECT_NE(otherThreads, nullptr);
    EXPECT_NE(otherThreads, first);
    EXPECT_TRUE(first->IsEqual(NiSphereBV(NiPoint3(0.0f, 1.0f, 0.0f), 3.0f))) << "untouched by the other thread";
}

TEST(NiCollisionLibrary, DispatchTablesCoverEveryPairOfVolumes)
{
    const int kinds[] = {NiBoundingVolume::SPHERE_BV, NiBoundingVolume::BOX_BV, NiBoundingVolume::CAPSULE_BV,
                         NiBoundingVolume::UNION_BV, NiBoundingVolume::HALFSPACE_BV};
    for (int a : kinds) {
        EXPECT_NE(NiBoundingVolume::TriangleOverlapTable[a], nullptr) << a;
        EXPECT_NE(NiBoundingVolume::TriangleContactTable[a], nullptr) << a;
        for (int b : kinds) {
            SCOPED_TRACE(testing::Message() << a << ", " << b);
            // A table entry exists for one order of two different kinds, so a lookup tries (a, b)
            // and then (b, a) with the volumes exchanged. With a equal to b both indices are the
            // same entry.
            const int forward = NiBoundingVolume::PairIndex(a, b);
            const int backward = NiBoundingVolume::PairIndex(b, a);
            EXPECT_TRUE(NiBoundingVolume::PairOverlapTable[forward] || NiBoundingVolume::PairOverlapTable[backward]);
            EXPECT_TRUE(NiBoundingVolume::PairContactTable[forward] || NiBoundingVolume::PairContactTable[backward]);
            // One order only, so that the exchange in the entry points is never ambiguous; a pair of
            // one kind has its single entry.
            if (a != b) {
                EXPECT_FALSE(NiBoundingVolume::PairContactTable[forward] &&
                             NiBoundingVolume::PairContactTable[backward]);
            }
        }
    }
    // The read-only kind is left out of the list above because its coverage is partial: with a
    // union it has a contact function but no overlap function, and it has none for contact with a
    // triangle.
    const int unionWithReadOnly =
        NiBoundingVolume::PairIndex(NiBoundingVolume::UNION_BV, NiBoundingVolume::READ_ONLY_BV);
    EXPECT_EQ(NiBoundingVolume::PairOverlapTable[unionWithReadOnly], nullptr);
    EXPECT_NE(NiBoundingVolume::PairContactTable[unionWithReadOnly], nullptr);
    EXPECT_EQ(NiBoundingVolume::TriangleContactTable[NiBoundingVolume::READ_ONLY_BV], nullptr);
}
