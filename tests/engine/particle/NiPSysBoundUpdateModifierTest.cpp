// The bound update modifier: which particles each phase samples, how the phases merge, the
// automatic phase count, the small cases, the mesh variant and the system's dynamic-bounds flag.
#include "MeshTestSupport.h"
#include "ParticleTestSupport.h"

#include "engine/particle/NiMeshParticleSystem.h"
#include "engine/particle/NiPSysBoundUpdateModifier.h"
#include "engine/particle/NiPSysMeshUpdateModifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Sets the skip before the modifier joins the system. The tests then call Update on the returned
// pointer themselves, so one call advances one phase and no other modifier of the system runs in
// between.
NiPointer<NiPSysBoundUpdateModifier> Attach(NiParticleSystem* system, int16_t skip)
{
    NiPointer<NiPSysBoundUpdateModifier> bound = new NiPSysBoundUpdateModifier();
    bound->SetUpdateSkip(skip);
    system->AddModifier(bound);
    return bound;
}

// `count` live particles of radius x size 0: particle 0 at the origin, the others 10 away along x,
// y or z by their index mod 3 (so each of three phases sees its own axis).
NiParticleSystemPtr ThreeAxes(uint16_t count, uint16_t capacity)
{
    NiParticleSystemPtr system = test::MakeSystem(capacity, false, true, true);
    NiPSysData* data = system->GetPSysData();
    test::AddLiveParticles(data, count);
    for (uint16_t i = 0; i < count; ++i) {
        NiPoint3 position;
        if (i != 0) {
            position[i % 3] = 10.0f;
        }
        data->GetVertices()[i] = position;
        // With radius 0 the product radius x size is 0 whatever the size array holds, so the sizes
        // are left alone.
        data->GetRadii()[i] = 0.0f;
    }
    return system;
}

// One sphere lies inside another when the distance between the centres plus the inner radius is at
// most the outer radius. The 1e-4 absorbs rounding: two equal spheres of radius 5 pass as 0 + 5 <=
// 5.0001.
bool Covers(const NiBound& outer, const NiBound& inner)
{
    return (outer.GetCenter() - inner.GetCenter()).Length() + inner.GetRadius() <= outer.GetRadius() + 1e-4f;
}

} // namespace

// Phase p samples particles p, p + 3, p + 6 and so on, and its box also takes in particle 0. Phase
// 1 therefore spans (0, 0, 0) to (0, 10, 0), which gives centre (0, 5, 0) and radius 5.
TEST(NiPSysBoundUpdateModifier, HundredTwentyParticlesWithSkipTenCycleThreePhases)
{
    NiParticleSystemPtr system = ThreeAxes(120, 200);
    NiPointer<NiPSysBoundUpdateModifier> bound = Attach(system, 10);
    NiPSysData* data = system->GetPSysData();

    for (uint16_t update = 0; update < 3; ++update) {
        SCOPED_TRACE("update " + std::to_string(update));
        // Read before the update, GetPhase names the phase which the next Update will sample.
        EXPECT_EQ(bound->GetPhase(), update);
        bound->Update(0.0f, data);
        NiPoint3 centre;
        centre[update] = 5.0f;  // particle 0 and the phase's own axis
        EXPECT_EQ(bound->GetPhaseSphere(update).GetCenter(), centre);
        EXPECT_EQ(bound->GetPhaseSphere(update).GetRadius(), 5.0f);
        // The bound of the data has to cover the spheres of the earlier phases as well, or
        // particles sampled one update ago would drop out of it.
        for (uint32_t phase = 0; phase <= update; ++phase) {
            EXPECT_TRUE(Covers(data->GetBound(), bound->GetPhaseSphere(phase))) << "phase " << phase;
        }
    }
    EXPECT_EQ(bound->GetPhase(), 0) << "c = min(10, 120 / 50 + 1) = 3";
    // The skip of 10 is only an upper limit. With 120 particles phases 3 to 9 are not reached, so
    // their spheres keep radius 0.
    for (uint32_t phase = 3; phase < 10; ++phase) {
        EXPECT_EQ(bound->GetPhaseSphere(phase).GetRadius(), 0.0f);
    }
}

TEST(NiPSysBoundUpdateModifier, SmallCases)
{
    struct Case {
        const char* what;
        int16_t skip;
        std::vector<NiPoint3> positions;
        float radius;  // radius x size of every particle (radius r, size 2)
        NiBound expected;
    };
    // A single particle of radius 1 has a box of side 2, so half its diagonal is sqrt(1 + 1 + 1).
    const float root3 = std::sqrt(3.0f);
    // The three-point cases span a box from (0, 0, 0) to (10, 10, 0): centre (5, 5, 0) and half
    // diagonal sqrt(25 + 25). Skips 0 and 1 must both give it.
    const Case cases[] = {
        {"skip 1 samples every particle", 1, {NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), NiPoint3(0, 10, 0)}, 0.0f,
         NiBound(NiPoint3(5, 5, 0), std::sqrt(50.0f))},
        {"skip 0 samples every particle", 0, {NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), NiPoint3(0, 10, 0)}, 0.0f,
         NiBound(NiPoint3(5, 5, 0), std::sqrt(50.0f))},
        {"one particle of radius 1: half the box diagonal", 4, {NiPoint3(1, 2, 3)}, 1.0f,
         NiBound(NiPoint3(1, 2, 3), root3)},
        {"two particles: the box starts at particle 0", 2, {NiPoint3(0, 0, 0), NiPoint3(10, 0, 0)}, 0.0f,
         NiBound(NiPoint3(5, 0, 0), 5.0f)},
        {"all at one point of radius 0", 2, {NiPoint3(4, 4, 4), NiPoint3(4, 4, 4)}, 0.0f,
         NiBound(NiPoint3(4, 4, 4), 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NiParticleSystemPtr system = test::MakeSystem(8, false, true, true);
        NiPSysData* data = system->GetPSysData();
        test::AddLiveParticles(data, static_cast<uint16_t>(c.positions.size()));
        for (size_t i = 0; i < c.positions.size(); ++i) {
            data->GetVertices()[i] = c.positions[i];
            // Half the radius times size 2 restores the wanted product. A bound that ignored the
            // size would come out too small in the case of radius 1: half of root3.
            data->GetRadii()[i] = c.radius / 2.0f;
            data->GetSizes()[i] = 2.0f;
        }
        NiPointer<NiPSysBoundUpdateModifier> bound = Attach(system, c.skip);
        bound->Update(0.0f, data);
        // With at most three particles count / 50 is 0, so a single phase samples them all and the
        // phase is back at 0 after one update, even for skip 4.
        EXPECT_EQ(bound->GetPhase(), 0);
        EXPECT_EQ(data->GetBound().GetCenter(), c.expected.GetCenter());
        // The radius comes from a square root and gets a tolerance; the centres are exact in
        // binary and are compared exactly.
        EXPECT_NEAR(data->GetBound().GetRadius(), c.expected.GetRadius(), 1e-6f);
    }
}

TEST(NiPSysBoundUpdateModifier, AutomaticSkipAndTheSecondPhase)
{
    NiParticleSystemPtr system = ThreeAxes(60, 500);
    NiPointer<NiPSysBoundUpdateModifier> bound = Attach(system, NiPSysBoundUpdateModifier::AUTOMATIC_SKIP);
    bound->Update(0.0f, system->GetPSysData());
    // The automatic skip, and with it the number of phase spheres, follows the capacity of 500.
    // The cycle length below follows the 60 live particles instead.
    EXPECT_EQ(bound->GetUpdateSkip(), 11) << "500 / 50 + 1";
    EXPECT_EQ(bound->GetPhaseSphereCount(), 11u);
    EXPECT_EQ(bound->GetPhase(), 1) << "c = min(11, 60 / 50 + 1) = 2";
    bound->Update(0.0f, system->GetPSysData());
    EXPECT_EQ(bound->GetPhase(), 0);
}

TEST(NiPSysBoundUpdateModifier, NoParticlesGiveAZeroBoundAndPhaseZero)
{
    NiParticleSystemPtr system = ThreeAxes(120, 200);
    NiPointer<NiPSysBoundUpdateModifier> bound = Attach(system, 10);
    NiPSysData* data = system->GetPSysData();
    bound->Update(0.0f, data);
    // The phase must have left 0 first, otherwise the check after the clear would also pass if the
    // update did nothing.
    ASSERT_EQ(bound->GetPhase(), 1);
    data->ClearParticles();
    bound->Update(0.0f, data);
    EXPECT_EQ(bound->GetPhase(), 0);
    // The first update left a bound around a sphere of radius 5, so a zero bound here shows that
    // the empty update overwrites it.
    EXPECT_EQ(data->GetBound(), NiBound());
}

TEST(NiPSysBoundUpdateModifier, TheSystemHasDynamicBoundsWhileItIsAttached)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    NiParticleSystemPtr other = test::MakeSystem(4);
    EXPECT_FALSE(system->GetDynamicBounds());
    NiPointer<NiPSysBoundUpdateModifier> bound = Attach(system, 1);
    EXPECT_TRUE(system->GetDynamicBounds());
    // The local pointer keeps the modifier alive after the system lets go of it, so the same
    // object can join the other system.
    system->RemoveModifier(bound);
    EXPECT_FALSE(system->GetDynamicBounds());
    other->AddModifier(bound);
    EXPECT_TRUE(other->GetDynamicBounds());
    EXPECT_FALSE(system->GetDynamicBounds());
}

TEST(NiPSysBoundUpdateModifier, MeshSystemsTakeTheMeshesWorldBoundsIntoTheContainer)
{
    NiPointer<NiMeshParticleSystem> system = new NiMeshParticleSystem(new NiMeshPSysData(8, false, true, true, false));
    NiPointer<NiPSysMeshUpdateModifier> updater = new NiPSysMeshUpdateModifier();
    updater->AddMesh(test::MakeTriangles({NiPoint3(-1, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)}, {0, 1, 2}));
    system->AddModifier(updater);
    NiPointer<NiPSysBoundUpdateModifier> bound = Attach(system, 1);
    NiMeshPSysData* data = system->GetMeshPSysData();
    for (const NiPoint3& position : {NiPoint3(0, 0, 0), NiPoint3(20, 0, 0)}) {
        const uint16_t index = data->AddParticle();
        data->GetVertices()[index] = position;
        system->InitNewParticle(index);
    }
    data->CommitAddedParticles();
    // The mesh updater runs before the expected value is built, because that value is read from
    // the world bounds of the container's children.
    updater->Update(0.0f, data);
    data->SetBound(NiBound(NiPoint3(7, 7, 7), 7.0f));  // not touched by the mesh variant

    NiNode* container = data->GetContainerNode();
    NiBound expected = container->GetAt(0)->GetWorldBound();
    expected.Merge(container->GetAt(1)->GetWorldBound());
    // Cleared so that the container can only match the expected bound if the modifier's own update
    // writes it.
    container->SetWorldBound(NiBound());
    bound->Update(0.0f, data);
    EXPECT_EQ(container->GetWorldBound(), expected);
    EXPECT_EQ(data->GetBound(), NiBound(NiPoint3(7, 7, 7), 7.0f));
}
