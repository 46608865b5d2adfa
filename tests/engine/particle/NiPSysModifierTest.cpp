// Emission and the life-cycle modifiers with scripted random values.
#include "ParticleTestSupport.h"

#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiPSysAgeDeathModifier.h"
#include "engine/particle/NiPSysBoxEmitter.h"
#include "engine/particle/NiPSysColorModifier.h"
#include "engine/particle/NiPSysCylinderEmitter.h"
#include "engine/particle/NiPSysGrowFadeModifier.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysRotationModifier.h"
#include "engine/particle/NiPSysSpawnModifier.h"
#include "engine/particle/NiPSysSphereEmitter.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Raw generator integers on a scale where 32767 means 1. That scale has no exact half, so kHalf
// lies about 0.000015 above it; where this excess reaches an angle, the expected values need a
// wider tolerance.
constexpr int kHalf = 16384;  // r = 0.50002
constexpr int kMax = 32767;   // r = 1

float R(int value)
{
    return static_cast<float>(value / 32767.0);
}

// The tolerance is absolute and applies to each component. The default of 1e-5 fits plain
// arithmetic; checks that depend on angles drawn with kHalf or 8192 pass 1e-3, because those
// fractions miss the exact half or quarter turn.
void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

// Feeds one fixed number per draw and checks the value it leads to, which pins both the order of
// the draws and the formula of each variation. If life span took the draw meant for speed, for
// instance, it would come out as 2 + (0 - 0.5) * 1 = 1.5 instead of 2.5.
TEST(NiPSysEmitter, DrawsLifeSpanMotionShapeAndRadiusInOrder)
{
    NiParticleSystemPtr system = test::MakeSystem(8, true, true, true);
    NiPSysBoxEmitterPtr box = new NiPSysBoxEmitter();
    box->SetLifeSpan(2.0f);
    box->SetLifeSpanVar(1.0f);
    box->SetSpeed(10.0f);
    box->SetSpeedVar(4.0f);
    box->SetDeclination(1.0f);
    box->SetDeclinationVar(0.5f);
    box->SetEmitterWidth(2.0f);
    box->SetEmitterHeight(4.0f);
    box->SetEmitterDepth(6.0f);
    box->SetInitialRadius(3.0f);
    box->SetRadiusVar(1.0f);
    box->SetInitialColor(NiColorRGBA(0.5f, 0.25f, 1.0f, 1.0f));
    system->AddModifier(box);
    // life, speed, declination, planar, box z, box y, box x, radius
    test::ScriptedRandom random({kMax, 0, kMax, kHalf, 0, kMax, kMax, 0});
    // A particle can be born between two frames: it is already 0.5 old at time 4, so its last
    // update is set to 3.5. Its position is not moved along for that half second; the vertex
    // checked below is still the point drawn in the box, and the stored time lets a later position
    // update cover the gap.
    const float age = 0.5f;
    box->EmitParticles(4.0f, 1, &age);
    EXPECT_EQ(random.Draws(), 8);
    NiPSysData* data = system->GetPSysData();
    // Emitted particles count as added, not as live, until they are committed. None is live here,
    // so the new one has index 0.
    ASSERT_EQ(data->GetNumAddedParticles(), 1);
    const NiParticleInfo& info = data->GetParticleInfo()[0];
    EXPECT_FLOAT_EQ(info.m_fLifeSpan, 2.5f);
    EXPECT_EQ(info.m_fAge, 0.5f);
    EXPECT_EQ(info.m_fLastUpdate, 3.5f);
    EXPECT_EQ(info.m_usGeneration, 0);
    const float speed = (R(0) - 0.5f) * 4.0f + 10.0f;  // 8: the full width
    const float declination = (2.0f * R(kMax) - 1.0f) * 0.5f + 1.0f;  // 1.5: the half width
    const float planar = 0.0f;
    ExpectNear(info.m_kVelocity, NiPoint3(std::cos(planar) * std::sin(declination), 0.0f, std::cos(declination)) * speed);
    // The box is centred on the origin, with width, height and depth along x, y and z, though z is
    // drawn first: (1 - 0.5) * 2 = 1, (1 - 0.5) * 4 = 2 and (0 - 0.5) * 6 = -3.
    ExpectNear(data->GetVertices()[0], NiPoint3(1.0f, 2.0f, -3.0f));
    // The radius variation is a half width, unlike that of life span and speed: 3 + (2 * 0 - 1) *
    // 1 = 2, where a full width would give 2.5.
    EXPECT_FLOAT_EQ(data->GetRadii()[0], 2.0f);
    EXPECT_EQ(data->GetSizes()[0], 1.0f);
    EXPECT_EQ(data->GetColors()[0], NiColorRGBA(0.5f, 0.25f, 1.0f, 1.0f));
}

// The life span is drawn first and compared with the age before anything else is drawn, so a
// particle that is dead at birth costs one draw and takes no slot.
TEST(NiPSysEmitter, EdgeCases)
{
    struct Case {
        const char* what;
        float age;
        bool radii;
        int expectedAdded;
        // One draw for the life span, three for speed, declination and planar angle, three for the
        // box point, and one for the radius if the system stores radii. The draws are made even
        // though the variations are left at their defaults.
        int expectedDraws;
    };
    const Case cases[] = {
        {"age 2.5 past life span 2 is not emitted", 2.5f, false, 0, 1},
        {"age 2.0 equal to the life span is emitted", 2.0f, false, 1, 1 + 3 + 3},
        {"with radii one draw more", 2.0f, true, 1, 1 + 3 + 3 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NiParticleSystemPtr system = test::MakeSystem(4, false, c.radii);
        NiPSysBoxEmitterPtr box = new NiPSysBoxEmitter();
        box->SetLifeSpan(2.0f);
        system->AddModifier(box);
        test::ScriptedRandom random;
        box->EmitParticles(3.0f, 1, &c.age);
        EXPECT_EQ(system->GetPSysData()->GetNumAddedParticles(), c.expectedAdded);
        EXPECT_EQ(random.Draws(), c.expectedDraws);
    }
}

// The point drawn in a shape goes through the emitter object's rotation and translation, while the
// velocity must not pick up the translation.
TEST(NiPSysVolumeEmitter, ShapesPlaceInTheEmitterObjectsSpace)
{
    NiPointer<NiNode> node = new NiNode();
    node->SetTranslate(NiPoint3(0.0f, 0.0f, 5.0f));
    NiMat3 quarterTurn;
    quarterTurn.MakeZRotation(1.5707964f);
    node->SetRotate(quarterTurn);
    node->Update(0.0f);
    NiParticleSystemPtr system = test::MakeSystem(4);
    system->Update(0.0f);

    NiPointer<NiPSysCylinderEmitter> cylinder = new NiPSysCylinderEmitter();
    cylinder->SetEmitterRadius(2.0f);
    cylinder->SetEmitterHeight(4.0f);
    cylinder->SetSpeed(1.0f);  // declination 0: velocity +z before the turn
    cylinder->SetLifeSpan(1.0f);
    cylinder->SetEmitterObj(node);
    system->AddModifier(cylinder);
    // After the four draws for life span and motion come three for the cylinder. The two maxima
    // give the full radius of 2 and the top at (1 - 0.5) * 4 = 2, and the 0 is the angle, so the
    // local point is (2, 0, 2).
    test::ScriptedRandom random({kHalf, kHalf, kHalf, kHalf, kMax, 0, kMax});
    const float age = 0.0f;
    cylinder->EmitParticles(0.0f, 1, &age);
    const NiPoint3 local(2.0f, 0.0f, (R(kMax) - 0.5f) * 4.0f);
    ExpectNear(system->GetPSysData()->GetVertices()[0], quarterTurn * local + NiPoint3(0.0f, 0.0f, 5.0f));
    // The scale works out to 1, because a zero variation cancels the draw. A turn about z leaves a
    // velocity along z alone, so what this check shows is that the offset of 5 is not added to it.
    ExpectNear(system->GetPSysData()->GetParticleInfo()[0].m_kVelocity, NiPoint3(0.0f, 0.0f, 1.0f) * ((R(kHalf) - 0.5f) * 0.0f + 1.0f));

    NiPointer<NiPSysSphereEmitter> sphere = new NiPSysSphereEmitter();
    sphere->SetEmitterRadius(3.0f);
    sphere->SetLifeSpan(1.0f);
    system->AddModifier(sphere);
    random.Append({kHalf, kHalf, kHalf, kHalf, kMax, 0, 8192});  // pole angle a quarter turn
    sphere->EmitParticles(0.0f, 1, &age);
    SCOPED_TRACE("no emitter object: the local point itself");
    // Index 1, because the cylinder's particle still holds index 0 of the same system. 8192 /
    // 32767 is slightly more than a quarter, which shifts the point by about 0.00014 at radius 3,
    // too much for the default tolerance.
    ExpectNear(system->GetPSysData()->GetVertices()[1], NiPoint3(3.0f, 0.0f, 0.0f), 1e-3f);
}

// A particle ages by the time since its own last update, not by a common frame step: at time 1 the
// third one gains 0.5, because its last update was at 0.5. Only an age greater than the life span
// kills, so 1 + 1 = 2 survives.
TEST(NiPSysAgeDeathModifier, RemovesOnlyParticlesStrictlyPastTheirLifeSpan)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    NiPSysData* data = system->GetPSysData();
    test::AddLiveParticles(data, 3);
    NiParticleInfo* infos = data->GetParticleInfo();
    // The fields are velocity, age, life span, last update, generation and code. The codes 10 to
    // 12 tell the particles apart after one of them has been moved.
    infos[0] = {NiPoint3(), 1.0f, 2.0f, 0.0f, 0, 10};  // reaches exactly 2: survives
    infos[1] = {NiPoint3(), 1.5f, 2.0f, 0.0f, 0, 11};  // 2.5: dies
    infos[2] = {NiPoint3(), 0.0f, 2.0f, 0.5f, 0, 12};
    NiPointer<NiPSysAgeDeathModifier> ageDeath = new NiPSysAgeDeathModifier();
    system->AddModifier(ageDeath);
    system->UpdateNow(1.0f);
    ASSERT_EQ(data->GetActiveVertexCount(), 2);
    EXPECT_EQ(infos[0].m_fAge, 2.0f);
    // An index is no lasting handle to a particle: what was at 2 is now at 1. It has also been
    // aged, so the walk over the particles did not miss the one that was moved.
    EXPECT_EQ(infos[1].m_usCode, 12) << "the last particle filled the hole";
    EXPECT_EQ(infos[1].m_fAge, 0.5f);
}

// The child is born in the middle of the step. It gets the 0.5 - 0.1 = 0.4 that it has already
// lived as its age and the moment of death as its last update, so that a position update can move
// it over the rest of the step.
TEST(NiPSysAgeDeathModifier, DyingParticlesSpawnAtTheirMomentOfDeath)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    NiPSysData* data = system->GetPSysData();
    test::AddLiveParticles(data, 1);
    data->GetParticleInfo()[0] = {NiPoint3(0.0f, 0.0f, 2.0f), 1.9f, 2.0f, 0.0f, 0, 0};
    NiPointer<NiPSysSpawnModifier> spawn = new NiPSysSpawnModifier();
    spawn->SetLifeSpan(3.0f);
    NiPointer<NiPSysAgeDeathModifier> ageDeath = new NiPSysAgeDeathModifier();
    ageDeath->SetSpawnOnDeath(true);
    ageDeath->SetSpawnModifier(spawn);
    system->AddModifier(ageDeath);
    system->AddModifier(spawn);
    test::ScriptedRandom random({0, 0, 0, 0, 0, kHalf});
    system->UpdateNow(0.5f);  // age 2.4: died at 0.5 + 2 - 2.4 = 0.1
    EXPECT_EQ(data->GetActiveVertexCount(), 0);
    ASSERT_EQ(data->GetNumAddedParticles(), 1);
    // The child is found through the stored base of the added particles, which need not equal the
    // live count; that count is already 0 after the parent's removal.
    const NiParticleInfo& child = data->GetParticleInfo()[data->GetAddedParticlesBase()];
    EXPECT_NEAR(child.m_fAge, 0.4f, 1e-6f);
    EXPECT_NEAR(child.m_fLastUpdate, 0.1f, 1e-6f);
    EXPECT_EQ(child.m_usGeneration, 1);
    EXPECT_FLOAT_EQ(child.m_fLifeSpan, 3.0f);
    ExpectNear(child.m_kVelocity, NiPoint3(0.0f, 0.0f, 2.0f));
}

// The second draw interpolates between minimum and maximum, and the result is rounded to the
// nearest count: 1 + 0.6 * 1 = 1.6 gives 2, and 1 + 0.4 * 1 = 1.4 gives 1. Limits of 0 and 0 still
// yield one child.
TEST(NiPSysSpawnModifier, ChildCounts)
{
    struct Case {
        uint16_t minimum, maximum;
        int r2;
        int children;
    };
    const Case cases[] = {{0, 0, 0, 1}, {0, 0, kMax, 1}, {1, 2, 19660, 2}, {1, 2, 13107, 1}, {3, 3, kMax, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << "/" << c.maximum << " r2 " << c.r2);
        NiParticleSystemPtr system = test::MakeSystem(8);
        test::AddLiveParticles(system->GetPSysData(), 1);
        NiPointer<NiPSysSpawnModifier> spawn = new NiPSysSpawnModifier();
        spawn->SetMinNumToSpawn(c.minimum);
        spawn->SetMaxNumToSpawn(c.maximum);
        system->AddModifier(spawn);
        test::ScriptedRandom random({0, c.r2});
        spawn->SpawnFrom(1.0f, 1.0f, 0, system);
        EXPECT_EQ(system->GetPSysData()->GetNumAddedParticles(), c.children);
        EXPECT_EQ(random.Draws(), 2 + 4 * c.children);
    }
}

TEST(NiPSysSpawnModifier, StopsAtAFullPoolAndRespectsGenerationsAndPercentage)
{
    NiParticleSystemPtr system = test::MakeSystem(3);
    test::AddLiveParticles(system->GetPSysData(), 2);
    NiPointer<NiPSysSpawnModifier> spawn = new NiPSysSpawnModifier();
    // The largest 16-bit count, asked of a pool with one free slot. The loop has to end at the
    // first child that cannot be added instead of running on to 65535.
    spawn->SetMinNumToSpawn(65535);
    spawn->SetMaxNumToSpawn(65535);
    system->AddModifier(spawn);
    test::ScriptedRandom random;
    spawn->SpawnFrom(1.0f, 1.0f, 0, system);
    EXPECT_EQ(system->GetPSysData()->GetNumAddedParticles(), 1);
    EXPECT_EQ(random.Draws(), 2 + 4) << "the failing child drew nothing, and no further child was tried";

    // Index 1 is changed and then passed to SpawnFrom, while index 0 stays at generation 0 for the
    // percentage check further down. The draw counts are running totals, hence still 6.
    system->GetPSysData()->GetParticleInfo()[1].m_usGeneration = 1;
    spawn->SpawnFrom(1.0f, 1.0f, 1, system);
    EXPECT_EQ(random.Draws(), 6) << "generation 1 with one spawn generation: nothing, not even a draw";

    spawn->SetPercentageSpawned(0.0f);
    // The smallest draw above 0. A draw of 0 would not exceed a percentage of 0, so the spawn
    // would go ahead.
    random.Append({1});
    spawn->SpawnFrom(1.0f, 1.0f, 0, system);
    EXPECT_EQ(random.Draws(), 7) << "r1 above the percentage: no count drawn";
}

// A child's direction lies in a cone about the parent's velocity, and its speed stays the
// parent's. r2 sets the angle away from the axis, up to dirChaos * pi, and r3 the turn around the
// axis.
TEST(NiPSysSpawnModifier, ChildDirections)
{
    struct Case {
        const char* what;
        NiPoint3 source;
        float dirChaos;
        int r2, r3;
        NiPoint3 expected;
    };
    // A vector of length sqrt(2), halfway between x and z. With chaos 0.25 the cone opens to 45
    // degrees, so half a turn around the axis brings its rim onto +z, which gives the expected (0,
    // 0, sqrt(2)) of the last case.
    const NiPoint3 up(1.0f, 0.0f, 1.0f);
    const Case cases[] = {
        {"no chaos copies the velocity", NiPoint3(3.0f, -2.0f, 1.0f), 0.0f, kMax, kMax, NiPoint3(3.0f, -2.0f, 1.0f)},
        {"a slow source keeps +z", NiPoint3(0.005f, 0.0f, 0.0f), 0.5f, kMax, 0, NiPoint3(0.005f, 0.0f, 0.0f)},
        {"zero velocity gives zero", NiPoint3(0.0f, 0.0f, 0.0f), 0.25f, kMax, kMax, NiPoint3(0.0f, 0.0f, 0.0f)},
        {"the cone's axis is the source", up, 0.25f, 0, kMax, up},
        {"the cone's rim turns with the source", up, 0.25f, kMax, kHalf, NiPoint3(0.0f, 0.0f, std::sqrt(2.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NiParticleSystemPtr system = test::MakeSystem(4);
        test::AddLiveParticles(system->GetPSysData(), 1);
        system->GetPSysData()->GetParticleInfo()[0].m_kVelocity = c.source;
        NiPointer<NiPSysSpawnModifier> spawn = new NiPSysSpawnModifier();
        spawn->SetSpawnDirChaos(c.dirChaos);
        system->AddModifier(spawn);
        // SpawnOne skips the draws for percentage and count, so the script starts with the child's
        // own four; the middle two steer the direction.
        test::ScriptedRandom random({0, c.r2, c.r3, 0});
        ASSERT_TRUE(spawn->SpawnOne(1.0f, 1.0f, 0, system));
        NiPoint3 velocity = system->GetPSysData()->GetParticleInfo()[1].m_kVelocity;
        // The slow case needs its own check, because a tolerance of 1e-3 would be a fifth of its
        // speed of 0.005. With chaos 0.5 and r2 = 1 the deviation is 90 degrees: scattering about
        // +z ends on +x, whereas scattering about +x would end at right angles to it.
        if (c.source == NiPoint3(0.005f, 0.0f, 0.0f)) {
            // R = I: the child scatters about +z at the source's speed, not about +x.
            const float d = 0.5f * 3.1415927f;
            ExpectNear(velocity, NiPoint3(std::sin(d), 0.0f, std::cos(d)) * 0.005f, 1e-6f);
        } else {
            ExpectNear(velocity, c.expected, 1e-3f);
        }
    }
}

// The child goes into the system that owns the modifier, while its parent is read from the system
// passed to SpawnOne. The position takes the source's turn and translation, the velocity just the
// turn.
TEST(NiPSysSpawnModifier, ChildrenOfAnotherSystemAreCarriedIntoThisSystemsSpace)
{
    NiParticleSystemPtr source = test::MakeSystem(2, false, false, false, false, false);
    NiMat3 turn;
    turn.MakeZRotation(1.5707964f);
    source->SetRotate(turn);
    source->SetTranslate(NiPoint3(5.0f, 0.0f, 0.0f));
    source->Update(0.0f);
    test::AddLiveParticles(source->GetPSysData(), 1);
    source->GetPSysData()->GetVertices()[0] = NiPoint3(1.0f, 0.0f, 0.0f);
    source->GetPSysData()->GetParticleInfo()[0].m_kVelocity = NiPoint3(2.0f, 0.0f, 0.0f);

    NiParticleSystemPtr target = test::MakeSystem(2);
    target->Update(0.0f);
    NiPointer<NiPSysSpawnModifier> spawn = new NiPSysSpawnModifier();
    target->AddModifier(spawn);
    test::ScriptedRandom random;
    ASSERT_TRUE(spawn->SpawnOne(1.0f, 1.0f, 0, source));
    ExpectNear(target->GetPSysData()->GetVertices()[0], turn * NiPoint3(1.0f, 0.0f, 0.0f) + NiPoint3(5.0f, 0.0f, 0.0f));
    ExpectNear(target->GetPSysData()->GetParticleInfo()[0].m_kVelocity, turn * NiPoint3(2.0f, 0.0f, 0.0f));
}

// Growth is age / grow and fading is (life - age) / fade; a time of 0 switches that half off, and
// a size of 0 is raised to 0.0001. In the last row both halves give 0.25, so multiplying them
// instead of taking the smaller would show as 0.0625.
TEST(NiPSysGrowFadeModifier, Sizes)
{
    struct Case {
        float grow, fade, age, life;
        uint16_t generation;
        float size;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.5f, 2.0f, 0, 1.0f},        // both times 0
        {1.0f, 0.0f, 0.0f, 2.0f, 0, 0.0001f},     // just born
        {1.0f, 0.0f, 0.5f, 2.0f, 0, 0.5f},
        {1.0f, 0.0f, 0.5f, 2.0f, 1, 1.0f},        // another generation does not grow
        {0.0f, 1.0f, 1.75f, 2.0f, 0, 0.25f},
        {1.0f, 1.0f, 0.25f, 0.5f, 0, 0.25f},      // the smaller of both
    };
    for (const Case& c : cases) {
        NiParticleSystemPtr system = test::MakeSystem(1, false, false, true);
        test::AddLiveParticles(system->GetPSysData(), 1);
        NiParticleInfo& info = system->GetPSysData()->GetParticleInfo()[0];
        info.m_fAge = c.age;
        info.m_fLifeSpan = c.life;
        info.m_usGeneration = c.generation;
        NiPointer<NiPSysGrowFadeModifier> growFade = new NiPSysGrowFadeModifier();
        growFade->SetGrowTime(c.grow);
        growFade->SetFadeTime(c.fade);
        // Called directly with time 0: the size follows from the stored age and life span, not
        // from the time passed in.
        growFade->Update(0.0f, system->GetPSysData());
        EXPECT_FLOAT_EQ(system->GetPSysData()->GetSizes()[0], c.size) << c.grow << " " << c.fade << " " << c.age;
    }
}

TEST(NiPSysColorModifier, ColoursByNormalisedAge)
{
    NiParticleSystemPtr system = test::MakeSystem(4, true);
    NiPSysData* data = system->GetPSysData();
    test::AddLiveParticles(data, 4);
    // Pairs of age and life span. 0.5 / 2 = 0.25 falls between the keys, -1 / 2 and 5 / 2 fall
    // outside and take the nearest key's colour, and a life span of 0 cannot be divided by at all.
    const float ages[][2] = {{0.5f, 2.0f}, {-1.0f, 2.0f}, {5.0f, 2.0f}, {1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        data->GetParticleInfo()[i].m_fAge = ages[i][0];
        data->GetParticleInfo()[i].m_fLifeSpan = ages[i][1];
    }
    NiPointer<NiPSysColorModifier> color = new NiPSysColorModifier();
    color->Update(0.0f, data);  // no colour data: nothing
    EXPECT_EQ(data->GetColors()[0], NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    color->SetColorData(test::MakeColorData({{0.0f, NiColorRGBA(0, 0, 0, 0)}, {1.0f, NiColorRGBA(1, 1, 1, 1)}}));
    color->Update(0.0f, data);
    EXPECT_FLOAT_EQ(data->GetColors()[0].r, 0.25f);
    EXPECT_EQ(data->GetColors()[1], NiColorRGBA(0, 0, 0, 0));
    EXPECT_EQ(data->GetColors()[2], NiColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(data->GetColors()[3], NiColorRGBA(1, 1, 1, 1)) << "life span 0: the last key";

    color->SetColorData(test::MakeColorData({{0.3f, NiColorRGBA(0.5f, 0.0f, 0.0f, 1.0f)}}));
    color->Update(0.0f, data);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(data->GetColors()[i], NiColorRGBA(0.5f, 0.0f, 0.0f, 1.0f)) << "a single key";
    }
}

TEST(NiPSysRotationModifier, InitialisesAndWrapsAngles)
{
    NiParticleSystemPtr system = test::MakeSystem(3, false, false, false, true);
    NiPSysData* data = system->GetPSysData();
    NiPointer<NiPSysRotationModifier> rotation = new NiPSysRotationModifier();
    rotation->SetInitialRotSpeed(2.0f);
    rotation->SetInitialRotSpeedVar(1.0f);
    rotation->SetInitialRotAngle(1.0f);
    rotation->SetRandomRotSpeedSign(true);
    system->AddModifier(rotation);
    test::ScriptedRandom random({kMax, 0, kMax, kMax, 0});  // axis z=-1; s1 = 1, s2 = 1; sign r3 = 0
    data->AddParticle();
    system->InitNewParticle(0);
    EXPECT_EQ(random.Draws(), 5);
    ExpectNear(data->GetRotationAxes()[0], NiPoint3(0.0f, 0.0f, -1.0f), 1e-3f);
    EXPECT_FLOAT_EQ(data->GetRotationAngles()[0], 1.0f);
    // The variation is a half width, so the speed is 2 + 1 * 1 = 3 before the sign draw of 0 makes
    // it negative.
    EXPECT_FLOAT_EQ(data->GetRotationSpeeds()[0], -3.0f);
    data->CommitAddedParticles();

    const float targets[] = {12.0f, 40.0f, -1.0f};
    // At most one full turn is taken off: 12 - 2 pi = 5.72 is kept, but 40 - 2 pi = 33.7 is still
    // too large and becomes 0. The small negative angle is left as it is.
    const float expected[] = {12.0f - 6.2831855f, 0.0f, -1.0f};
    for (int i = 0; i < 3; ++i) {
        data->GetRotationAngles()[0] = 0.0f;
        data->GetRotationSpeeds()[0] = targets[i];
        data->GetParticleInfo()[0].m_fLastUpdate = 0.0f;
        rotation->Update(1.0f, data);
        EXPECT_FLOAT_EQ(data->GetRotationAngles()[0], expected[i]) << targets[i];
    }
}

TEST(NiPSysPositionModifier, CommitsThenMovesByElapsedTime)
{
    NiParticleSystemPtr system = test::MakeSystem(2);
    NiPSysData* data = system->GetPSysData();
    const uint16_t index = data->AddParticle();
    data->GetParticleInfo()[index] = {NiPoint3(1.0f, 2.0f, 3.0f), 0.0f, 9.0f, 1.0f, 0, 0};
    NiPointer<NiPSysPositionModifier> position = new NiPSysPositionModifier();
    // The particle is still just an added one here, so the update has to make it live before
    // moving it. From time 1 to 3 are 2 seconds: (1, 2, 3) * 2 = (2, 4, 6) from the origin.
    position->Update(3.0f, data);
    EXPECT_EQ(data->GetActiveVertexCount(), 1);
    EXPECT_EQ(data->GetVertices()[0], NiPoint3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(data->GetParticleInfo()[0].m_fLastUpdate, 3.0f);
    position->Update(3.0f, data);
    EXPECT_EQ(data->GetVertices()[0], NiPoint3(2.0f, 4.0f, 6.0f)) << "dt 0";
}

// A whole system driven by the scene graph at stepped times.
TEST(NiParticleSystem, SceneGraphUpdatesAtSteppedTimes)
{
    NiParticleSystemPtr system = test::MakeSystem(4, true, false, true);
    NiPSysBoxEmitterPtr box = new NiPSysBoxEmitter();
    // The order numbers put ageing before sizing, and moving last. Ageing measures from the last
    // update, which the position modifier sets to the current time, so moving first would leave no
    // time to age by.
    box->SetOrder(0);
    box->SetSpeed(2.0f);  // straight up
    box->SetLifeSpan(1.5f);
    box->SetEmitterWidth(2.0f);
    box->SetInitialColor(NiColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    system->AddModifier(box);
    auto* ageDeath = new NiPSysAgeDeathModifier();
    ageDeath->SetOrder(1);
    system->AddModifier(ageDeath);
    auto* growFade = new NiPSysGrowFadeModifier();
    growFade->SetOrder(2);
    growFade->SetGrowTime(1.0f);
    system->AddModifier(growFade);
    auto* position = new NiPSysPositionModifier();
    position->SetOrder(3);
    system->AddModifier(position);
    // This controller ties the modifiers to the scene graph, so that Update on the system runs
    // them. No emission is scheduled, which is why the test calls EmitParticles between the
    // updates.
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr();
    update->SetTarget(system);

    test::ScriptedRandom random({kHalf, kHalf, kHalf, kHalf, 0, 0, kMax});  // x = +1
    system->Update(0.0f);
    const float age = 0.0f;
    box->EmitParticles(0.0f, 1, &age);
    system->Update(0.5f);
    NiPSysData* data = system->GetPSysData();
    ASSERT_EQ(data->GetActiveVertexCount(), 1);
    ExpectNear(data->GetVertices()[0], NiPoint3(1.0f, 0.0f, 1.0f) + NiPoint3(0.0f, 0.0f, 0.0f), 1e-3f);
    EXPECT_NEAR(data->GetSizes()[0], 0.5f, 1e-6f);
    EXPECT_EQ(data->GetColors()[0], NiColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));

    random.Append({kHalf, kHalf, kHalf, kHalf, 0, 0, 0});  // x = -1
    // This particle starts its own clock at 0.5: at time 1 it has lived 0.5 and risen by 1, while
    // the first has risen by 2.
    box->EmitParticles(0.5f, 1, &age);
    system->Update(1.0f);
    ASSERT_EQ(data->GetActiveVertexCount(), 2);
    ExpectNear(data->GetVertices()[0], NiPoint3(1.0f, 0.0f, 2.0f), 1e-3f);
    ExpectNear(data->GetVertices()[1], NiPoint3(-1.0f, 0.0f, 1.0f), 1e-3f);
    EXPECT_NEAR(data->GetSizes()[0], 1.0f, 1e-6f);

    // The step jumps past the first particle's life span of 1.5. The second moves to index 0; it
    // has lived 1.25, so its height is 2 * 1.25 = 2.5.
    system->Update(1.75f);  // the first is 1.75 old: gone; the second moved on
    ASSERT_EQ(data->GetActiveVertexCount(), 1);
    ExpectNear(data->GetVertices()[0], NiPoint3(-1.0f, 0.0f, 2.5f), 1e-3f);
}
