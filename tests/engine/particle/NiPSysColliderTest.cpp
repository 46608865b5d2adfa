// Colliders run by their manager inside real systems: where particles hit, how they bounce, slide,
// spawn and die, and which collider of a chain wins.
#include "ParticleTestSupport.h"

#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiPSysColliderManager.h"
#include "engine/particle/NiPSysPlanarCollider.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysSpawnModifier.h"
#include "engine/particle/NiPSysSphericalCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Nodes = std::vector<NiPointer<NiNode>>;

// Returns a raw pointer; `keep` holds the owning reference. The vector has to live as long as any
// collider that uses the node.
NiNode* NodeAt(Nodes& keep, const NiPoint3& translation)
{
    NiPointer<NiNode> node = new NiNode();
    node->SetTranslate(translation);
    // Brings the node's world transform in line with the new translation before a collider is
    // placed by it.
    node->Update(0.0f);
    keep.push_back(node);
    return node;
}

// The object may be null, in which case the sphere is placed at the system's origin. The result is
// a raw pointer that the callers pass to a ColliderRig or link behind another collider with
// SetNext.
NiPSysSphericalCollider* Sphere(NiAVObject* object, float radius, float bounce)
{
    auto* sphere = new NiPSysSphericalCollider();
    sphere->SetColliderObj(object);
    sphere->SetRadius(radius);
    sphere->SetBounce(bounce);
    return sphere;
}

// Width and height are full extents centred on the object: a width of 2 reaches from -1 to 1, so a
// particle at 1.5 misses. The default bounce of 1 keeps the full speed.
NiPSysPlanarCollider* Plane(NiAVObject* object, float width, float height, float bounce = 1.0f)
{
    auto* plane = new NiPSysPlanarCollider();
    plane->SetColliderObj(object);
    plane->SetWidth(width);
    plane->SetHeight(height);
    plane->SetBounce(bounce);
    return plane;
}

// A system updated at 0 with the particles, then given a manager over `first` (and each collider of
// the chain that manager), ready for the update under test.
struct ColliderRig {
    NiParticleSystemPtr system;
    NiPointer<NiPSysColliderManager> manager;

    // Each pair is a position and a velocity. The default capacity of 4 leaves room for two
    // particles and one child of each.
    ColliderRig(NiPSysCollider* first, const std::vector<std::pair<NiPoint3, NiPoint3>>& particles,
                uint16_t capacity = 4)
    {
        system = test::MakeSystem(capacity);
        NiPSysData* data = system->GetPSysData();
        test::AddLiveParticles(data, static_cast<uint16_t>(particles.size()));
        // This update runs before the manager exists and before the positions are written. It only
        // fixes the previous update time at 0, so the update under test covers the span from 0 to
        // its own time.
        system->UpdateNow(0.0f);
        for (size_t i = 0; i < particles.size(); ++i) {
            data->GetVertices()[i] = particles[i].first;
            data->GetParticleInfo()[i].m_kVelocity = particles[i].second;
        }
        manager = new NiPSysColliderManager();
        // Order 10 puts the collisions ahead of the position modifier (20) and the spawn modifier
        // (30) that some tests add.
        manager->SetOrder(10);
        manager->SetColliders(first);
        // SetColliders receives just the head of the chain, so the manager is set on each linked
        // collider here.
        for (NiPSysCollider* c = first; c; c = c->GetNext()) {
            c->SetManager(manager);
        }
        system->AddModifier(manager);
    }

    NiPSysData* Data() const { return system->GetPSysData(); }
};

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace

// No position modifier runs here. A particle that hits is left at the collision point with the
// collision time in m_fLastUpdate; one that misses keeps its position, velocity and time 0.
TEST(NiPSysCollider, OneParticleMeetsTheChain)
{
    struct Case {
        const char* what;
        // A factory rather than a finished collider, so that each case builds its own nodes and
        // chain and shares no state with the others.
        std::function<NiPSysCollider*(Nodes&)> make;
        NiPoint3 position, velocity;
        float time;
        NiPoint3 expectedPosition, expectedVelocity;
        float expectedLastUpdate;
    };
    // The first case trace: from x = 3 at speed -2 the surface at x = 1 is reached at 1.0, and -2
    // turns into 2 * 0.5 = 1. On a plane the bounce scales the whole reflected velocity, not just
    // its normal part: (1, 0, -1) reflects to (1, 0, 1) and becomes (0.5, 0, 0.5). Sliding removes
    // the normal part and leaves (1, 0, 0) unscaled.
    const Case cases[] = {
        {"sphere entered at 1.0, bounce 0.5",
         [](Nodes& n) { return Sphere(NodeAt(n, NiPoint3::ZERO), 1.0f, 0.5f); },
         {3, 0, 0}, {-2, 0, 0}, 1.5f, {1, 0, 0}, {1, 0, 0}, 1.0f},
        {"sphere not reached by 0.9",
         [](Nodes& n) { return Sphere(NodeAt(n, NiPoint3::ZERO), 1.0f, 0.5f); },
         {3, 0, 0}, {-2, 0, 0}, 0.9f, {3, 0, 0}, {-2, 0, 0}, 0.0f},
        {"sphere left from inside",
         [](Nodes& n) { return Sphere(NodeAt(n, NiPoint3::ZERO), 1.0f, 1.0f); },
         {0, 0, 0}, {2, 0, 0}, 1.0f, {1, 0, 0}, {-2, 0, 0}, 0.5f},
        {"a particle at rest inside the sphere does not collide",
         [](Nodes& n) { return Sphere(NodeAt(n, NiPoint3::ZERO), 1.0f, 1.0f); },
         {0.5f, 0, 0}, {0, 0, 0}, 1.0f, {0.5f, 0, 0}, {0, 0, 0}, 0.0f},
        {"a particle on the sphere's surface does not collide",
         [](Nodes& n) { return Sphere(NodeAt(n, NiPoint3::ZERO), 1.0f, 1.0f); },
         {1, 0, 0}, {-1, 0, 0}, 1.0f, {1, 0, 0}, {-1, 0, 0}, 0.0f},
        {"a sphere without an object sits at the system's origin, scaled with nothing",
         [](Nodes&) { return Sphere(nullptr, 2.0f, 1.0f); },
         {0, 4, 0}, {0, -4, 0}, 1.0f, {0, 2, 0}, {0, 4, 0}, 0.5f},
        {"plane crossed at 0.5",
         [](Nodes& n) { return Plane(NodeAt(n, NiPoint3::ZERO), 2.0f, 2.0f); },
         {0.5f, 0.5f, 1}, {0, 0, -2}, 1.0f, {0.5f, 0.5f, 0}, {0, 0, 2}, 0.5f},
        {"plane missed outside the half-width",
         [](Nodes& n) { return Plane(NodeAt(n, NiPoint3::ZERO), 2.0f, 2.0f); },
         {1.5f, 0, 1}, {0, 0, -2}, 1.0f, {1.5f, 0, 1}, {0, 0, -2}, 0.0f},
        {"a step ending on the plane does not cross it",
         [](Nodes& n) { return Plane(NodeAt(n, NiPoint3::ZERO), 2.0f, 2.0f); },
         {0.5f, 0.5f, 1}, {0, 0, -2}, 0.5f, {0.5f, 0.5f, 1}, {0, 0, -2}, 0.0f},
        {"a particle lying on the plane at the update time slides",
         [](Nodes& n) { return Plane(NodeAt(n, NiPoint3::ZERO), 2.0f, 2.0f, 0.5f); },
         {0.5f, 0, 0}, {1, 0, -1}, 0.0f, {0.5f, 0, 0}, {1, 0, 0}, 0.0f},
        {"a particle lying on the plane earlier bounces",
         [](Nodes& n) { return Plane(NodeAt(n, NiPoint3::ZERO), 2.0f, 2.0f, 0.5f); },
         {0.5f, 0, 0}, {1, 0, -1}, 1.0f, {0.5f, 0, 0}, {0.5f, 0, 0.5f}, 0.0f},
        {"plane then sphere: the sphere is hit first",
         [](Nodes& n) {
             // The top of the sphere is at z = 4, reached from 5 at speed 4 after 0.25; the plane
             // at 0 would take 1.25. Both lie within the step, so the earlier time has to win over
             // the place in the chain.
             NiPSysPlanarCollider* plane = Plane(NodeAt(n, NiPoint3::ZERO), 10.0f, 10.0f);
             plane->SetNext(Sphere(NodeAt(n, NiPoint3(0, 0, 3)), 1.0f, 0.5f));
             return plane;
         },
         {0, 0, 5}, {0, 0, -4}, 2.0f, {0, 0, 4}, {0, 0, 2}, 0.25f},
        {"sphere then plane: the sphere is still hit first",
         [](Nodes& n) {
             // The same scene with the links swapped must give the same result, which shows that
             // chain order does not decide the winner.
             NiPSysSphericalCollider* sphere = Sphere(NodeAt(n, NiPoint3(0, 0, 3)), 1.0f, 0.5f);
             sphere->SetNext(Plane(NodeAt(n, NiPoint3::ZERO), 10.0f, 10.0f));
             return sphere;
         },
         {0, 0, 5}, {0, 0, -4}, 2.0f, {0, 0, 4}, {0, 0, 2}, 0.25f},
        {"plane then sphere, the plane hit first",
         [](Nodes& n) {
             // Now the plane at 4.5 comes first, at 0.5 / 4 = 0.125 against 0.25 for the sphere.
             // The differing bounces tell them apart: the plane gives 4 * 0.5 = 2, the sphere
             // would give 4.
             NiPSysPlanarCollider* plane = Plane(NodeAt(n, NiPoint3(0, 0, 4.5f)), 10.0f, 10.0f, 0.5f);
             plane->SetNext(Sphere(NodeAt(n, NiPoint3(0, 0, 3)), 1.0f, 1.0f));
             return plane;
         },
         {0, 0, 5}, {0, 0, -4}, 2.0f, {0, 0, 4.5f}, {0, 0, 2}, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the rig, so it is destroyed after it and the nodes outlive the colliders
        // that point at them.
        Nodes nodes;
        ColliderRig rig(c.make(nodes), {{c.position, c.velocity}});
        rig.system->UpdateNow(c.time);
        ASSERT_EQ(rig.Data()->GetActiveVertexCount(), 1);
        ExpectNear(rig.Data()->GetVertices()[0], c.expectedPosition);
        ExpectNear(rig.Data()->GetParticleInfo()[0].m_kVelocity, c.expectedVelocity);
        EXPECT_FLOAT_EQ(rig.Data()->GetParticleInfo()[0].m_fLastUpdate, c.expectedLastUpdate);
    }
}

TEST(NiPSysCollider, ThePositionModifierContinuesFromTheCollision)
{
    Nodes nodes;
    ColliderRig rig(Sphere(NodeAt(nodes, NiPoint3::ZERO), 1.0f, 0.5f), {{{3, 0, 0}, {-2, 0, 0}}});
    NiPointer<NiPSysPositionModifier> move = new NiPSysPositionModifier();
    // The order matters: the collision has to be settled before the move. It leaves x = 1,
    // velocity 1 and time 1.0, and the move then covers only the remaining 0.5 to reach 1.5. A
    // move over the full step would end at 2.5.
    move->SetOrder(20);
    rig.system->AddModifier(move);
    rig.system->UpdateNow(1.5f);
    ExpectNear(rig.Data()->GetVertices()[0], NiPoint3(1.5f, 0.0f, 0.0f));
    EXPECT_EQ(rig.Data()->GetParticleInfo()[0].m_fLastUpdate, 1.5f);
}

TEST(NiPSysCollider, SpawnsBeforeDyingAndTestsTheParticleMovedIntoTheGap)
{
    Nodes nodes;
    NiPSysSphericalCollider* sphere = Sphere(NodeAt(nodes, NiPoint3::ZERO), 1.0f, 1.0f);
    // With both flags set the child has to be spawned while its source still exists, since it
    // takes over the collision point and time. The death then moves the last particle into the
    // freed index, which must be tested again before going on.
    sphere->SetSpawnOnCollide(true);
    sphere->SetDieOnCollide(true);
    // Particle 0 hits at 1.0 at (1, 0, 0); particle 1 hits at 0.5 at (0, 1, 0) once it has moved
    // into index 0.
    ColliderRig rig(sphere, {{{3, 0, 0}, {-2, 0, 0}}, {{0, 3, 0}, {0, -4, 0}}});
    NiPointer<NiPSysSpawnModifier> spawn = new NiPSysSpawnModifier();
    spawn->SetOrder(30);
    spawn->SetLifeSpan(5.0f);
    rig.system->AddModifier(spawn);
    sphere->SetSpawnModifier(spawn);
    test::ScriptedRandom random;

    rig.system->UpdateNow(1.5f);
    NiPSysData* data = rig.Data();
    EXPECT_EQ(data->GetActiveVertexCount(), 0) << "both sources died";
    // Spawned particles are counted apart from the active ones until they are committed, hence 0
    // active and 2 added.
    ASSERT_EQ(data->GetNumAddedParticles(), 2);
    data->CommitAddedParticles();
    ASSERT_EQ(data->GetActiveVertexCount(), 2);
    const NiPoint3 points[] = {{1, 0, 0}, {0, 1, 0}};
    const float times[] = {1.0f, 0.5f};
    bool seen[2] = {false, false};
    for (uint16_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const NiParticleInfo& child = data->GetParticleInfo()[i];
        EXPECT_EQ(child.m_usGeneration, 1);
        // The two collision times differ and are exact in binary, so they identify the source. Any
        // other value falls to source 1 and fails the comparison below.
        const int source = child.m_fLastUpdate == times[0] ? 0 : 1;  // the commit may reorder them
        seen[source] = true;
        EXPECT_FLOAT_EQ(child.m_fLastUpdate, times[source]) << "born at the collision time";
        // A child has already lived from the collision to the end of the update: 1.5 - 1.0 = 0.5
        // for the first source and 1.5 - 0.5 = 1.0 for the second.
        EXPECT_FLOAT_EQ(child.m_fAge, 1.5f - times[source]);
        ExpectNear(data->GetVertices()[i], points[source]);
    }
    // Without this, two children of the same source would pass all checks in the loop.
    EXPECT_TRUE(seen[0] && seen[1]) << "one child of each source";
}

TEST(NiPSysCollider, PrepareFramePicksUpAMovedObject)
{
    Nodes nodes;
    NiNode* sphereObject = NodeAt(nodes, NiPoint3::ZERO);
    NiNode* planeObject = NodeAt(nodes, NiPoint3(0, 0, -20));
    NiPSysSphericalCollider* sphere = Sphere(sphereObject, 1.0f, 1.0f);
    sphere->SetNext(Plane(planeObject, 2.0f, 2.0f));
    ColliderRig rig(sphere, {{{12, 0, 0}, {-2, 0, 0}}, {{20, 0.5f, 1}, {0, 0, -2}}});
    // Neither particle is moved by this update, as there is no position modifier: they start the
    // second step from the same points.
    rig.system->UpdateNow(1.0f);
    EXPECT_EQ(rig.Data()->GetParticleInfo()[0].m_kVelocity, NiPoint3(-2, 0, 0)) << "nothing in reach yet";
    EXPECT_EQ(rig.Data()->GetParticleInfo()[1].m_kVelocity, NiPoint3(0, 0, -2));

    sphereObject->SetTranslate(NiPoint3(10, 0, 0));
    // Setting the translation alone is not enough; the node is updated so that its world transform
    // is current when the colliders prepare for the frame.
    sphereObject->Update(0.0f);
    planeObject->SetTranslate(NiPoint3(20, 0, 0));
    planeObject->Update(0.0f);
    rig.system->UpdateNow(2.0f);  // the previous update was at 1.0
    ExpectNear(rig.Data()->GetVertices()[0], NiPoint3(11, 0, 0));
    ExpectNear(rig.Data()->GetParticleInfo()[0].m_kVelocity, NiPoint3(2, 0, 0));
    // The sphere now ends at x = 11, one unit from the particle at 12, which takes 0.5 at speed 2.
    // Counted from the previous update at 1.0 that is 1.5; counting from the particle's own time,
    // still 0 after a miss, would give 0.5.
    EXPECT_FLOAT_EQ(rig.Data()->GetParticleInfo()[0].m_fLastUpdate, 1.5f);
    ExpectNear(rig.Data()->GetVertices()[1], NiPoint3(20, 0.5f, 0));
    // The plane now lies under the particle at x = 20, and z falls from 1 to 0 in 0.5, again
    // ending at 1.5.
    EXPECT_FLOAT_EQ(rig.Data()->GetParticleInfo()[1].m_fLastUpdate, 1.5f);
}
