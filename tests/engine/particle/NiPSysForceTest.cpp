// Forces and fields through real systems: the modifier under test, then the position modifier,
// with scripted random values. Each row gives the particles and the velocities they must end with.
#include "ParticleTestSupport.h"

#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiPSysAirFieldModifier.h"
#include "engine/particle/NiPSysBombModifier.h"
#include "engine/particle/NiPSysDragFieldModifier.h"
#include "engine/particle/NiPSysDragModifier.h"
#include "engine/particle/NiPSysGravityFieldModifier.h"
#include "engine/particle/NiPSysGravityModifier.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysRadialFieldModifier.h"
#include "engine/particle/NiPSysTurbulenceFieldModifier.h"
#include "engine/particle/NiPSysVortexFieldModifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Scripted draws are the raw integers at the ends of the range, so a random term comes out as
// exactly +1 or -1 and the expected velocity can be worked out by hand. A value in between would
// map to a fraction.
constexpr int kPlus = 32767;  // a symmetric draw of +1
constexpr int kMinus = 0;     // a symmetric draw of -1

// One particle of a row, in the system's space. Its time step is the row's time minus lastUpdate:
// with time 0.5 and lastUpdate 0.4 the forces act for 0.1, and with lastUpdate 0.5 for 0.
struct Particle {
    NiPoint3 position;
    NiPoint3 velocity;
    float lastUpdate = 0.0f;  // the system's previous update is at 0
};

// Rows fill this by position, so the order of the fields is part of the table format. New fields
// belong at the end with a default, or the existing rows shift.
struct ForceCase {
    const char* what;
    // Builds the modifier under test for the given scene object. It returns a raw pointer that
    // RunCase passes on to AddModifier without keeping a counted reference of its own.
    std::function<NiPSysModifier*(NiAVObject* object)> make;
    std::vector<Particle> particles;
    // Needs one entry per particle, in the same order. CheckCase compares its size with the
    // system's active count.
    std::vector<NiPoint3> expected;  // velocities after the update
    float time = 0.5f;
    std::vector<int> randoms = {};
    // The exact number of random draws in the case. A row that leaves it out asserts that the
    // modifier draws nothing.
    int draws = 0;
};

// A system updated at 0 with `particles`, then the modifier (Order 10) and the position modifier
// (Order 20) added and the system updated at `time`. The scene object sits at the origin.
NiParticleSystemPtr RunCase(const ForceCase& c, test::ScriptedRandom& random)
{
    NiPointer<NiNode> object = new NiNode();
    object->SetName("field");
    // Brings the node's world transform up to date before a modifier reads it.
    object->Update(0.0f);
    const auto count = static_cast<uint16_t>(c.particles.size());
    NiParticleSystemPtr system = test::MakeSystem(count);
    NiPSysData* data = system->GetPSysData();
    test::AddLiveParticles(data, count);
    // Sets the system's time to 0 before the row's values are written and the modifier is added,
    // so the modifier first acts in the update at c.time.
    system->UpdateNow(0.0f);
    for (uint16_t i = 0; i < count; ++i) {
        // With the object at the origin, this position is also the particle's offset from the
        // object, and the distances in the rows can be read straight from it.
        data->GetVertices()[i] = c.particles[i].position;
        data->GetParticleInfo()[i].m_kVelocity = c.particles[i].velocity;
        data->GetParticleInfo()[i].m_fLastUpdate = c.particles[i].lastUpdate;
    }
    NiPSysModifier* modifier = c.make(object);
    // The lower order runs first, so the force sees the row's positions and last update times
    // before the position modifier handles the particle.
    modifier->SetOrder(10);
    system->AddModifier(modifier);
    NiPointer<NiPSysPositionModifier> move = new NiPSysPositionModifier();
    move->SetOrder(20);
    system->AddModifier(move);
    // The values are queued in row order, and the draws take them in that order: for turbulence
    // these are x, y, then z.
    for (int value : c.randoms) {
        random.Append({value});
    }
    system->UpdateNow(c.time);
    return system;
}

// Runs one row and compares the result. It reads the system after the update and does not update
// it again, since the scene object was a local of RunCase.
void CheckCase(const ForceCase& c)
{
    SCOPED_TRACE(c.what);
    // Has to exist before RunCase and outlive it, because the draws happen inside the update and
    // are counted afterwards.
    test::ScriptedRandom random;
    NiParticleSystemPtr system = RunCase(c, random);
    EXPECT_EQ(random.Draws(), c.draws);
    const NiParticleInfo* infos = system->GetPSysData()->GetParticleInfo();
    // An ASSERT, so that a wrong count ends this row before the loop reads past the live
    // particles. It leaves CheckCase alone, and the rows after it still run.
    ASSERT_EQ(system->GetPSysData()->GetActiveVertexCount(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE(i);
        const NiPoint3& v = infos[i].m_kVelocity;
        // Reports NaN or infinity by itself. That is what dividing by a zero length would give in
        // the rows with a particle at the object or with a zero axis.
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_NEAR(v.x, c.expected[i].x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected[i].y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected[i].z, 1e-4f);
    }
}

// Strength is not set, so the rows rest on the modifier's default, which they take as a gain of
// 1.6 per unit of time: 1.6 x 0.5 = 0.8. Changing that default breaks them.
NiPSysGravityModifier* Gravity(NiAVObject* object, uint32_t type, const NiPoint3& axis, float decay = 0.0f)
{
    auto* gravity = new NiPSysGravityModifier();
    gravity->SetGravityObj(object);
    gravity->SetForceType(type);
    gravity->SetGravityAxis(axis);
    gravity->SetDecay(decay);
    return gravity;
}

// Rows without a range expect full drag at any distance. Their numbers fit a removed share of
// percentage x dt x 30, limited to 1: 0.5 x 0.1 x 30 = 1.5 removes all of the axial speed, 0.5 x
// 30 / 60 = 0.25 a quarter. The part across the axis stays.
NiPSysDragModifier* Drag(NiAVObject* object, float percentage, const NiPoint3& axis = NiPoint3::UNIT_X)
{
    auto* drag = new NiPSysDragModifier();
    drag->SetDragObj(object);
    drag->SetPercentage(percentage);
    drag->SetDragAxis(axis);
    return drag;
}

// The rows expect a gain of deltaV x dt x decay factor. For linear decay 10 at distance 4 the
// factor is (10 - 4) / 10 = 0.6, so deltaV 2 over 0.5 gives 2 x 0.5 x 0.6 = 0.6. From distance 10
// on the factor is 0, which is why the particle at 12 stays at rest.
NiPSysBombModifier* Bomb(NiAVObject* object, uint32_t symmetry, uint32_t decayType, float decay, float deltaV,
                         const NiPoint3& axis = NiPoint3::UNIT_X)
{
    auto* bomb = new NiPSysBombModifier();
    bomb->SetBombObj(object);
    bomb->SetSymmType(symmetry);
    bomb->SetDecayType(decayType);
    bomb->SetDecay(decay);
    bomb->SetDeltaV(deltaV);
    bomb->SetBombAxis(axis);
    return bomb;
}

// Sets what the field modifiers share and returns the concrete type, so that a row can go on to
// call setters of its own such as SetDirection or SetFrequency. With the defaults there is neither
// attenuation nor a distance limit.
template <class Field>
Field* MakeField(NiAVObject* object, float magnitude, float attenuation = 0.0f, bool useMax = false,
                 float maxDistance = 0.0f)
{
    auto* field = new Field();
    field->SetFieldObj(object);
    field->SetMagnitude(magnitude);
    field->SetAttenuation(attenuation);
    field->SetUseMaxDistance(useMax);
    field->SetMaxDistance(maxDistance);
    return field;
}

// Air along +x. The rows use magnitude 5, friction 1 and dt 0.1, which gives a particle at rest 5
// x 1 x 0.1 = 0.5. A particle already faster than the air, at 6, is not slowed down.
NiPSysAirFieldModifier* Air(NiAVObject* object, float magnitude, float friction)
{
    auto* air = MakeField<NiPSysAirFieldModifier>(object, magnitude);
    air->SetDirection(NiPoint3::UNIT_X);
    air->SetAirFriction(friction);
    return air;
}

const NiPoint3 kDown(0.0f, -1.0f, 0.0f);
// The planar decay factor exp(-decay x distance) for decay 1 and distance 2. The distance to the
// plane counts without its sign, so both sides get the same factor.
const float kExpMinus2 = std::exp(-2.0f);

} // namespace

TEST(NiPSysForces, ChangeVelocitiesAsSpecified)
{
    using G = NiPSysGravityModifier;
    using B = NiPSysBombModifier;
    // A row reads: text, factory, particles as {position, velocity, last update}, expected
    // velocities, then optionally time, random values and draw count. Empty braces mean a zero
    // velocity, and a row without a time runs to 0.5.
    const ForceCase cases[] = {
        // --- gravity ---
        {"planar gravity gains 1.6 dt along the axis",
         [](NiAVObject* o) { return Gravity(o, G::FORCE_PLANAR, kDown); },
         {{{5, 3, 0}, {}}},
         {{0, -0.8f, 0}}},
        {"planar decay scales by exp(-2) two units away on either side",
         [](NiAVObject* o) { return Gravity(o, G::FORCE_PLANAR, kDown, 1.0f); },
         {{{0, -2, 0}, {}}, {{0, 2, 0}, {}}},
         {{0, -0.8f * kExpMinus2, 0}, {0, -0.8f * kExpMinus2, 0}}},
        {"spherical gravity pulls towards the object and not at it",
         [](NiAVObject* o) { return Gravity(o, G::FORCE_SPHERICAL, kDown); },
         {{{2, 0, 0}, {}}, {{0, 0, 0}, {1, 0, 0}}},
         {{-0.8f, 0, 0}, {1, 0, 0}}},
        {"spherical gravity with turbulence adds 500 x the draws",
         [](NiAVObject* o) {
             // Pull and turbulence are summed before dt is applied. On x the pull of -1.6 and the
             // draw of +1 give (-1.6 + 500) x 0.5 = 249.2; y and z have no pull and get -250 and
             // +250.
             G* g = Gravity(o, G::FORCE_SPHERICAL, kDown);
             g->SetTurbulence(1.0f);
             return g;
         },
         {{{2, 0, 0}, {}}},
         {{(-1.6f + 500.0f) * 0.5f, -250.0f, 250.0f}},
         0.5f,
         {kPlus, kMinus, kPlus},
         3},
        {"an unknown force type applies nothing",
         [](NiAVObject* o) {
             // Turbulence is switched on although nothing may be applied. The row expects 0 draws,
             // so an unknown type has to be left before the random numbers are taken, not merely
             // end in a zero force.
             G* g = Gravity(o, 7, kDown);
             g->SetTurbulence(1.0f);
             return g;
         },
         {{{2, 0, 0}, {1, 2, 3}}},
         {{1, 2, 3}}},
        // --- drag ---
        {"drag 0.5 at dt 0.1 removes the axial part",
         [](NiAVObject* o) { return Drag(o, 0.5f); },
         {{{1, 0, 0}, {3, 4, 0}}},
         {{0, 4, 0}},
         0.1f},
        {"drag 0.5 at dt 1/60 removes a quarter of it",
         [](NiAVObject* o) { return Drag(o, 0.5f); },
         {{{1, 0, 0}, {4, 4, 0}}},
         {{3.0f, 4, 0}},
         1.0f / 60.0f},
        {"drag range 10 to 20 halves at 15 and stops at 20",
         [](NiAVObject* o) {
             // The falloff at 15 is (20 - 15) / (20 - 10) = 0.5, and it applies before the share
             // is limited to 1: 1.5 x 0.5 = 0.75 is removed and 3 becomes 0.75. Limiting first
             // would leave 1.5. At 20 the falloff is 0.
             NiPSysDragModifier* d = Drag(o, 0.5f);
             d->SetRange(10.0f);
             d->SetRangeFalloff(20.0f);
             return d;
         },
         {{{0, 15, 0}, {3, 4, 0}}, {{0, 20, 0}, {3, 4, 0}}},
         {{0.75f, 4, 0}, {3, 4, 0}},
         0.1f},
        {"drag with a zero axis keeps the velocity",
         [](NiAVObject* o) { return Drag(o, 0.5f, NiPoint3::ZERO); },
         {{{1, 0, 0}, {3, 4, 0}}},
         {{3, 4, 0}},
         0.1f},
        // --- bomb ---
        {"linear bomb: 0.6 at distance 4, nothing at 12",
         [](NiAVObject* o) { return Bomb(o, B::SYMM_SPHERICAL, B::DECAY_LINEAR, 10.0f, 2.0f); },
         {{{4, 0, 0}, {}}, {{12, 0, 0}, {}}},
         {{0.6f, 0, 0}, {0, 0, 0}}},
        {"planar bomb pushes both sides apart",
         [](NiAVObject* o) { return Bomb(o, B::SYMM_PLANAR, B::DECAY_NONE, 0.0f, 2.0f, NiPoint3::UNIT_Y); },
         {{{0, 2, 0}, {}}, {{5, -3, 0}, {}}},
         {{0, 1, 0}, {0, -1, 0}}},
        {"cylindrical exponential bomb pushes away from the axis",
         [](NiAVObject* o) {
             // The part of the offset along the axis is dropped first: (3, 4, 7) becomes (3, 4, 0)
             // with length 5. That gives the direction (0.6, 0.8, 0) and the factor exp(-5 / 10),
             // and z = 7 affects neither.
             return Bomb(o, B::SYMM_CYLINDRICAL, B::DECAY_EXPONENTIAL, 10.0f, 1.0f, NiPoint3::UNIT_Z);
         },
         {{{3, 4, 7}, {}}},
         {NiPoint3(0.6f, 0.8f, 0) * std::exp(-0.5f)},
         1.0f},
        {"a particle already updated to t is unchanged",
         [](NiAVObject* o) { return Bomb(o, B::SYMM_SPHERICAL, B::DECAY_NONE, 0.0f, 2.0f); },
         {{{4, 0, 0}, {1, 1, 1}, 0.5f}},
         {{1, 1, 1}}},
        {"a spherical bomb on the particle keeps the velocity",
         [](NiAVObject* o) { return Bomb(o, B::SYMM_SPHERICAL, B::DECAY_NONE, 0.0f, 2.0f); },
         {{{0, 0, 0}, {1, 2, 3}}},
         {{1, 2, 3}}},
        {"an unknown symmetry keeps the velocity",
         [](NiAVObject* o) { return Bomb(o, 5, B::DECAY_NONE, 0.0f, 2.0f); },
         {{{1, 0, 0}, {1, 2, 3}}},
         {{1, 2, 3}}},
        {"a linear bomb with Decay 0 keeps the velocity",
         [](NiAVObject* o) { return Bomb(o, B::SYMM_PLANAR, B::DECAY_LINEAR, 0.0f, 2.0f); },
         {{{0, 0, 0}, {1, 2, 3}}},
         {{1, 2, 3}}},
        {"an exponential bomb with Decay -1 keeps the velocity",
         [](NiAVObject* o) { return Bomb(o, B::SYMM_PLANAR, B::DECAY_EXPONENTIAL, -1.0f, 2.0f); },
         {{{0, 0, 0}, {1, 2, 3}}},
         {{1, 2, 3}}},
    };
    for (const ForceCase& c : cases) {
        CheckCase(c);
    }
}

TEST(NiPSysFields, ChangeVelocitiesAsSpecified)
{
    // Gravity attenuation 2 divides by distance squared, 4 x 4 = 16, but does not amplify below
    // distance 1, so 0.5 still gets the full 4.9. The radial field uses the offset without
    // normalising it: (2, 0, 0) x 0.5 = (1, 0, 0) and (0, 0, 4) x 0.25 = (0, 0, 1). The drag field
    // keeps 1 - magnitude x dt of the velocity: 1 - 2 x 0.25 = 0.5, and 1 - 2 x 0.5 = 0.
    const ForceCase cases[] = {
        // --- gravity field ---
        {"gravity field 9.8 along its default direction",
         [](NiAVObject* o) { return MakeField<NiPSysGravityFieldModifier>(o, 9.8f); },
         {{{3, 1, 0}, {}}},
         {{0, -4.9f, 0}}},
        {"gravity field attenuation 2: full at 0.5, a sixteenth at 4",
         [](NiAVObject* o) { return MakeField<NiPSysGravityFieldModifier>(o, 9.8f, 2.0f); },
         {{{0.5f, 0, 0}, {}}, {{4, 0, 0}, {}}},
         {{0, -4.9f, 0}, {0, -4.9f / 16.0f, 0}}},
        // --- vortex ---
        {"vortex about +z pushes a particle at +x along +y",
         [](NiAVObject* o) {
             // The push follows direction x offset, and +z x +x = +y. Swapping the operands would
             // turn the vortex the other way.
             auto* v = MakeField<NiPSysVortexFieldModifier>(o, 1.0f);
             v->SetDirection(NiPoint3::UNIT_Z);
             return v;
         },
         {{{1, 0, 0}, {}}},
         {{0, 0.5f, 0}}},
        {"vortex max distance 2: 3 is out, 1.5 is in",
         [](NiAVObject* o) {
             // The particle at 1.5 gains 0.5, not 0.75: without attenuation the push does not
             // depend on the distance inside the limit.
             auto* v = MakeField<NiPSysVortexFieldModifier>(o, 1.0f, 0.0f, true, 2.0f);
             v->SetDirection(NiPoint3::UNIT_Z);
             return v;
         },
         {{{3, 0, 0}, {}}, {{1.5f, 0, 0}, {}}},
         {{0, 0, 0}, {0, 0.5f, 0}}},
        {"vortex attenuation 1 at distance 0.5 doubles",
         [](NiAVObject* o) {
             // Unlike the gravity field, the vortex does amplify below distance 1: 1 / 0.5 = 2, so
             // the gain is 1 x 2 x 0.5 = 1.
             auto* v = MakeField<NiPSysVortexFieldModifier>(o, 1.0f, 1.0f);
             v->SetDirection(NiPoint3::UNIT_Z);
             return v;
         },
         {{{0.5f, 0, 0}, {}}},
         {{0, 1.0f, 0}}},
        // --- turbulence ---
        {"turbulence kicks by Magnitude / (Attenuation x distance + 1), without dt",
         [](NiAVObject* o) {
             // The particle's last update equals the row's time, so its dt is 0 and a kick scaled
             // by dt would vanish. The expected size is 4 / (1 x 1 + 1) = 2, with the signs of the
             // three draws.
             auto* t = MakeField<NiPSysTurbulenceFieldModifier>(o, 4.0f, 1.0f);
             t->SetFrequency(2.0f);
             return t;
         },
         {{{1, 0, 0}, {}, 0.5f}},
         {{2, -2, 2}},
         0.5f,
         {kPlus, kMinus, kPlus},
         3},
        // --- radial ---
        {"radial field: pushed by the own offset, not when dt is 0 or at the field",
         [](NiAVObject* o) { return MakeField<NiPSysRadialFieldModifier>(o, 1.0f); },
         {{{2, 0, 0}, {}}, {{0, 3, 0}, {}, 0.5f}, {{0, 0, 0}, {}}, {{0, 0, 4}, {}, 0.25f}},
         {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}}},
        // --- drag field ---
        {"drag field 2: dt 0.25 halves, dt 0.5 stops",
         [](NiAVObject* o) { return MakeField<NiPSysDragFieldModifier>(o, 2.0f); },
         {{{1, 0, 0}, {4, 2, 0}, 0.75f}, {{1, 0, 0}, {4, 2, 0}, 0.5f}},
         {{2, 1, 0}, {0, 0, 0}},
         1.0f},
        {"drag field against its direction speeds up",
         [](NiAVObject* o) {
             // With a direction the field subtracts along that direction instead of shrinking the
             // velocity: 2 x 0.25 x speed 2 = 1, and -2 - 1 = -3. Plain damping would give -1.
             auto* d = MakeField<NiPSysDragFieldModifier>(o, 2.0f);
             d->SetUseDirection(true);
             d->SetDirection(NiPoint3::UNIT_X);
             return d;
         },
         {{{1, 0, 0}, {-2, 0, 0}, 0.75f}},
         {{-3, 0, 0}},
         1.0f},
        {"drag field with a zero direction damps as without one",
         [](NiAVObject* o) {
             // SetDirection is left out, so the row relies on the field's default direction being
             // zero. The result is the plain damping, 4 x 0.5 = 2.
             auto* d = MakeField<NiPSysDragFieldModifier>(o, 2.0f);
             d->SetUseDirection(true);
             return d;
         },
         {{{1, 0, 0}, {4, 0, 0}, 0.75f}},
         {{2, 0, 0}},
         1.0f},
        // --- air ---
        {"air field gains 0.5 at rest, nothing at speed 6",
         [](NiAVObject* o) { return Air(o, 5.0f, 1.0f); },
         {{{1, 0, 0}, {}, 0.4f}, {{1, 0, 0}, {6, 0, 0}, 0.4f}},
         {{0.5f, 0, 0}, {6, 0, 0}}},
        {"air spread 0 reaches only the particles along the air",
         [](NiAVObject* o) {
             // Spread 0 narrows the cone to the air direction itself. (2, 0, 0) lies on it, while
             // (2, 1, 0) is off to the side and gets nothing.
             NiPSysAirFieldModifier* a = Air(o, 5.0f, 1.0f);
             a->SetEnableSpread(true);
             return a;
         },
         {{{2, 0, 0}, {}, 0.4f}, {{2, 1, 0}, {}, 0.4f}},
         {{0.5f, 0, 0}, {0, 0, 0}}},
        {"air spread 1 blows over a half-space",
         [](NiAVObject* o) {
             // The particle at (0, 2, 0) is at a right angle to the air and still counts as
             // inside, so the edge of the half-space belongs to it. It gains along +y, not +x:
             // with spread on, the air blows along the offset from the object.
             NiPSysAirFieldModifier* a = Air(o, 5.0f, 1.0f);
             a->SetEnableSpread(true);
             a->SetSpread(1.0f);
             return a;
         },
         {{{0, 2, 0}, {}, 0.4f}, {{-2, 0, 0}, {}, 0.4f}},
         {{0, 0.5f, 0}, {0, 0, 0}}},
        {"air with attenuation and Max Distance 0 takes k = dt",
         [](NiAVObject* o) {
             // Distance and maximum distance are both 0 here, so a falloff formed from their ratio
             // would be 0 / 0. The row expects no falloff at all: 5 x 1 x 0.1 = 0.5.
             NiPSysAirFieldModifier* a = Air(o, 5.0f, 1.0f);
             a->SetAttenuation(1.0f);
             a->SetUseMaxDistance(true);
             return a;
         },
         {{{0, 0, 0}, {}, 0.4f}},
         {{0.5f, 0, 0}}},
    };
    for (const ForceCase& c : cases) {
        CheckCase(c);
    }
}

// Kicks are recognised by their draws, three for the single particle, so the velocities need no
// check. Frequency 2 means a period of 0.5: 0.3 and 0.9 come 0.3 and 0.4 after the last kick and
// draw nothing. Frequency 0 kicks at the first update and then not again, even at 100.
TEST(NiPSysFields, TurbulenceKicksOncePerPeriod)
{
    struct Case {
        float frequency;
        std::vector<float> times;
        std::vector<bool> kicks;
    };
    const Case cases[] = {
        {2.0f, {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}, {true, false, true, false, true}},
        {0.0f, {0.0f, 1.0f, 100.0f}, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        NiPointer<NiNode> object = new NiNode();
        object->Update(0.0f);
        NiParticleSystemPtr system = test::MakeSystem(1);
        test::AddLiveParticles(system->GetPSysData(), 1);
        NiPointer<NiPSysTurbulenceFieldModifier> turbulence =
            MakeField<NiPSysTurbulenceFieldModifier>(object, 1.0f);
        turbulence->SetFrequency(c.frequency);
        system->AddModifier(turbulence);
        test::ScriptedRandom random;
        // Tracks the expected kick time across the updates, starting from the modifier's own
        // marker for no kick.
        float lastKick = NiPSysTurbulenceFieldModifier::NO_KICK_YET;
        for (size_t i = 0; i < c.times.size(); ++i) {
            SCOPED_TRACE(c.times[i]);
            // Draws() runs on over the whole case, so the check for one update needs the
            // difference.
            const int before = random.Draws();
            system->UpdateNow(c.times[i]);
            EXPECT_EQ(random.Draws() - before, c.kicks[i] ? 3 : 0);
            if (c.kicks[i]) {
                lastKick = c.times[i];
            }
            // Exact equality holds because the kick time is the update time itself, not a multiple
            // of the period.
            EXPECT_EQ(turbulence->GetLastKickTime(), lastKick) << "an update without a kick keeps the kick time";
        }
    }
}

// The air's speed comes from how far the object moved between two updates, so the first one has
// nothing to compare with and must give no air.
TEST(NiPSysFields, AirInheritsTheFieldObjectsMotionFromTheSecondUpdate)
{
    NiPointer<NiNode> object = new NiNode();
    object->SetTranslate(NiPoint3(2.0f, 0.0f, 0.0f));
    object->Update(0.0f);
    NiParticleSystemPtr system = test::MakeSystem(1);
    NiPSysData* data = system->GetPSysData();
    test::AddLiveParticles(data, 1);
    data->GetVertices()[0] = NiPoint3(0.0f, 0.0f, 5.0f);
    // Magnitude 0 takes away the field's own air, so any velocity gained comes from the object's
    // motion.
    NiPointer<NiPSysAirFieldModifier> air = MakeField<NiPSysAirFieldModifier>(object, 0.0f);
    air->SetInheritVelocity(1.0f);
    air->SetAirFriction(1.0f);
    system->AddModifier(air);
    system->UpdateNow(0.5f);
    EXPECT_EQ(data->GetParticleInfo()[0].m_kVelocity, NiPoint3::ZERO) << "no previous position, no air";

    object->SetTranslate(NiPoint3(4.0f, 0.0f, 0.0f));
    object->Update(0.0f);
    // No position modifier is in this system, so the test moves the last update time on by hand.
    // Left at 0, dt would be 1 and the gain 4 instead of 2.
    data->GetParticleInfo()[0].m_fLastUpdate = 0.5f;
    system->UpdateNow(1.0f);
    // V = (2, 0, 0) x 1 / 0.5 = (4, 0, 0); the particle gains V x AirFriction x dt.
    EXPECT_EQ(data->GetParticleInfo()[0].m_kVelocity, NiPoint3(2.0f, 0.0f, 0.0f));
}

TEST(NiPSysFields, AirDirectionHasAUnitVectorAndCodeDefaultsAreOff)
{
    NiPointer<NiPSysAirFieldModifier> air = new NiPSysAirFieldModifier();
    EXPECT_EQ(air->GetUnitDirection(), NiPoint3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(air->GetAirFriction(), 0.0f);
    EXPECT_EQ(air->GetInheritVelocity(), 0.0f);
    EXPECT_EQ(air->GetSpread(), 0.0f);
    EXPECT_FALSE(air->GetInheritRotation() || air->GetComponentOnly() || air->GetEnableSpread());
    // The direction is stored as given and the unit vector kept beside it: (0, 3, 4) has length 5,
    // hence 0.6 and 0.8.
    air->SetDirection(NiPoint3(0.0f, 3.0f, 4.0f));
    EXPECT_EQ(air->GetDirection(), NiPoint3(0.0f, 3.0f, 4.0f));
    EXPECT_NEAR(air->GetUnitDirection().y, 0.6f, 1e-6f);
    EXPECT_NEAR(air->GetUnitDirection().z, 0.8f, 1e-6f);
    // A zero vector cannot be normalised, so the unit direction falls back to +x. That differs
    // from the initial -x, which shows that the setter replaced the old value.
    air->SetDirection(NiPoint3::ZERO);
    EXPECT_EQ(air->GetUnitDirection(), NiPoint3::UNIT_X);
}

TEST(NiPSysForces, ForcesFollowTheObjectIntoTheSystemsSpace)
{
    // The gravity object sits at (10, 0, 0) turned a quarter about z; the system is moved by (4, 0, 0).
    NiPointer<NiNode> object = new NiNode();
    object->SetTranslate(NiPoint3(10.0f, 0.0f, 0.0f));
    object->SetRotate(NiMat3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    object->Update(0.0f);
    NiParticleSystemPtr system = test::MakeSystem(1, false, false, false, false, false);  // in its own space
    system->SetTranslate(NiPoint3(4.0f, 0.0f, 0.0f));
    // Needed for the system's world transform, from which the object is brought into the system's
    // space: 10 - 4 = 6 on x.
    system->Update(0.0f);
    NiPSysData* data = system->GetPSysData();
    test::AddLiveParticles(data, 1);
    data->GetVertices()[0] = NiPoint3(6.0f, 0.0f, 0.0f);  // on the object, in the system's space
    NiPointer<NiPSysGravityModifier> planar = Gravity(object, NiPSysGravityModifier::FORCE_PLANAR, NiPoint3::UNIT_X);
    system->AddModifier(planar);
    // The update at 0 sets the starting time, so the next one covers a full unit and the gain is
    // 1.6 x 1.
    system->UpdateNow(0.0f);
    system->UpdateNow(1.0f);
    // The expected direction comes from the object's own world rotation, so the test does not
    // write out which way the quarter turn goes.
    const NiPoint3 rotated = object->GetWorldRotate() * NiPoint3::UNIT_X;
    EXPECT_NEAR(data->GetParticleInfo()[0].m_kVelocity.x, rotated.x * 1.6f, 1e-5f);
    EXPECT_NEAR(data->GetParticleInfo()[0].m_kVelocity.y, rotated.y * 1.6f, 1e-5f);
    // Planar gravity checked the rotation; spherical gravity now checks the position. Were the
    // object's world position used as it is, the offset would be 10 - 6 = 4 and the particle would
    // be pulled.
    planar->SetForceType(NiPSysGravityModifier::FORCE_SPHERICAL);
    data->GetParticleInfo()[0].m_kVelocity = NiPoint3::ZERO;
    // Gives the last update a time step of 1, so the zero velocity comes from the zero offset and
    // not from a zero dt.
    data->GetParticleInfo()[0].m_fLastUpdate = 1.0f;
    system->UpdateNow(2.0f);
    EXPECT_EQ(data->GetParticleInfo()[0].m_kVelocity, NiPoint3::ZERO) << "the particle sits at the object";
}
