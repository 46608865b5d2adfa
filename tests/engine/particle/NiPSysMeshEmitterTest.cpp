// The mesh emitter's placements for scripted random values: which mesh, vertex, triangle and edge a
// draw chooses, the surface spread, the three velocity types, lines, skinned meshes, and what a
// placement with nothing to place on leaves.
#include "MeshTestSupport.h"
#include "ParticleTestSupport.h"

#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/particle/NiPSysMeshEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// The largest raw value a scripted draw uses here. Dividing by 32767 makes it exactly 1, the end
// of the range where a scaled index could run past an array.
constexpr int R_MAX = 32767;
// A right triangle with unit legs, so its edge midpoints all differ: (0.5, 0, 0) for A-B, (0.5,
// 0.5, 0) for B-C and (0, 0.5, 0) for C-A. A position alone then tells which edge was taken.
const NiPoint3 A(0, 0, 0), B(1, 0, 0), C(0, 1, 0);
const NiPoint3 UP(0, 0, 1);

struct Placed {
    NiPoint3 position;
    NiPoint3 velocity;
    // Counts draws made during the placement, including any beyond the end of the scripted list.
    int draws = 0;
};

// Places one particle with the emitter (in a system at the origin) for the scripted values; the
// emitter drew `velocity` before the placement.
Placed Place(NiPSysMeshEmitter* emitter, std::initializer_list<int> values,
             const NiPoint3& velocity = NiPoint3(3, 0, 0))
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    system->AddModifier(emitter);
    // The script has to be in force before PlaceNewParticle runs, and its count is read while it
    // is still in scope.
    test::ScriptedRandom random(values);
    NiParticleInfo info;
    info.m_kVelocity = velocity;
    Placed placed;
    // No test expects (9, 9, 9), so a placement that left the slot unwritten would show up in the
    // position checks.
    placed.position = NiPoint3(9, 9, 9);  // a stale slot
    emitter->PlaceNewParticle(placed.position, info);
    placed.velocity = info.m_kVelocity;
    placed.draws = random.Draws();
    // Callers pass one emitter to several Place calls, each with a new system, so the emitter is
    // detached before this system is released.
    system->RemoveModifier(emitter);
    return placed;
}

// Builds an emitter of speed 3 over the given meshes, in list order, which is the order the mesh
// draw indexes. The velocity argument is 0 for normals, 1 for random and 2 for direction, as the
// velocity test below exercises them.
NiPointer<NiPSysMeshEmitter> Emitter(uint32_t emission, uint32_t velocity, std::initializer_list<NiGeometry*> meshes)
{
    NiPointer<NiPSysMeshEmitter> emitter = new NiPSysMeshEmitter();
    emitter->SetEmissionType(emission);
    emitter->SetInitVelocityType(velocity);
    emitter->SetSpeed(3.0f);
    for (NiGeometry* mesh : meshes) {
        emitter->AddEmitterMesh(mesh);
    }
    return emitter;
}

// Vertex i sits at x = i, so the x of a placed particle reads back as the index of the vertex
// chosen, or as a point between two neighbours.
std::vector<NiPoint3> Row(int count)
{
    std::vector<NiPoint3> positions;
    for (int i = 0; i < count; ++i) {
        positions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    }
    return positions;
}

} // namespace

// The values are consumed in a fixed order: mesh first, then vertex or triangle, then whatever the
// emission type still needs. A triangle's edge types take a raw edge value next, and the surface
// types take their fractions last.
TEST(NiPSysMeshEmitter, PlacementsForScriptedDraws)
{
    using E = NiPSysMeshEmitter;
    // Two meshes of a single vertex each, at x = 10 and x = 20, so the position shows which mesh
    // was drawn.
    NiPointer<NiTriShape> first = test::MakeTriangles({NiPoint3(10, 0, 0)}, {});
    NiPointer<NiTriShape> second = test::MakeTriangles({NiPoint3(20, 0, 0)}, {});
    NiPointer<NiTriShape> hundred = test::MakeTriangles(Row(100), {});
    NiPointer<NiTriShape> triangle = test::MakeTriangles({A, B, C}, {0, 1, 2}, &UP);
    // The first index triple, 0 0 1, has no area; the second is the whole triangle. A triangle
    // draw of 0 must therefore give the centre of the second.
    NiPointer<NiTriShape> repeated = test::MakeTriangles({A, B, C}, {0, 0, 1, 0, 1, 2}, &UP);
    NiPointer<NiLines> line = test::MakeLine(Row(3));

    struct Case {
        const char* what;
        NiPointer<NiPSysMeshEmitter> emitter;
        std::initializer_list<int> values;
        NiPoint3 position;
        // Draws made by the placement alone; the loop adds those of the velocity type.
        int draws;
    };
    // Mesh and vertex draws scale differently. With two meshes 16383 / 32767 * 2 is just under 1
    // and gives mesh 0, while 16384 gives mesh 1. With 100 vertices the factor is 99, so 32766
    // gives 98.997, cut to 98, and 32767 alone reaches 99. Edges go by the remainder of the raw
    // value by 3: 6, 7 and 8 give edges 0, 1 and 2.
    const Case cases[] = {
        {"r just below 0.5 takes the first mesh", Emitter(E::NI_EMIT_FROM_VERTICES, 1, {first, second}), {16383, 0},
         NiPoint3(10, 0, 0), 2},
        {"r from 0.5 takes the second", Emitter(E::NI_EMIT_FROM_VERTICES, 1, {first, second}), {16384, 0},
         NiPoint3(20, 0, 0), 2},
        {"32767 takes the second, not past it", Emitter(E::NI_EMIT_FROM_VERTICES, 1, {first, second}), {R_MAX, 0},
         NiPoint3(20, 0, 0), 2},
        {"vertex 99 of 100 for 32767", Emitter(E::NI_EMIT_FROM_VERTICES, 1, {hundred}), {0, R_MAX},
         NiPoint3(99, 0, 0), 2},
        {"vertex 98 for 32766", Emitter(E::NI_EMIT_FROM_VERTICES, 1, {hundred}), {0, R_MAX - 1}, NiPoint3(98, 0, 0),
         2},
        {"face surface with u1 = 0 is the second vertex", Emitter(E::NI_EMIT_FROM_FACE_SURFACE, 1, {triangle}),
         {0, 0, 0, R_MAX}, B, 4},
        {"face centre", Emitter(E::NI_EMIT_FROM_FACE_CENTER, 1, {triangle}), {0, 0},
         ((A + B) + C) * 0.33333334f, 2},
        {"a triangle with a repeated index is skipped", Emitter(E::NI_EMIT_FROM_FACE_CENTER, 1, {repeated}), {0, 0},
         ((A + B) + C) * 0.33333334f, 2},
        {"raw value 7 takes the second edge", Emitter(E::NI_EMIT_FROM_EDGE_CENTER, 1, {triangle}), {0, 0, 7},
         NiPoint3(0.5f, 0.5f, 0.0f), 3},
        {"raw value 6 takes the first edge", Emitter(E::NI_EMIT_FROM_EDGE_CENTER, 1, {triangle}), {0, 0, 6},
         NiPoint3(0.5f, 0.0f, 0.0f), 3},
        {"raw value 8 takes the third edge", Emitter(E::NI_EMIT_FROM_EDGE_CENTER, 1, {triangle}), {0, 0, 8},
         NiPoint3(0.0f, 0.5f, 0.0f), 3},
        {"edge surface", Emitter(E::NI_EMIT_FROM_EDGE_SURFACE, 1, {triangle}), {0, 0, 7, R_MAX}, C, 4},
        {"a line at 32767 keeps its second vertex in the array", Emitter(E::NI_EMIT_FROM_EDGE_CENTER, 1, {line}),
         {0, R_MAX}, NiPoint3(1.5f, 0, 0), 2},
        {"a line at 0", Emitter(E::NI_EMIT_FROM_EDGE_CENTER, 1, {line}), {0, 0}, NiPoint3(0.5f, 0, 0), 2},
        {"a line's faces are its segments", Emitter(E::NI_EMIT_FROM_FACE_CENTER, 1, {line}), {0, 0},
         NiPoint3(0.5f, 0, 0), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Placed placed = Place(c.emitter, c.values);
        // Each emitter in the table has velocity type 1, which changes the velocity and the draw
        // count but leaves the position to the emission type.
        EXPECT_EQ(placed.position, c.position);
        // The random velocity type draws four more values after the placement.
        EXPECT_EQ(placed.draws, c.draws + 4);
    }
}

TEST(NiPSysMeshEmitter, FaceSurfaceAtU1OneLandsJustShortOfTheCorners)
{
    const NiPoint3 up(0, 0, 1);
    NiPointer<NiTriShape> triangle = test::MakeTriangles({A, B, C}, {0, 1, 2}, &up);
    // Velocity type 2 is used since only the position matters here. In the scripts below the third
    // value is u1 and the fourth is u2.
    NiPointer<NiPSysMeshEmitter> emitter = Emitter(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE, 2, {triangle});

    // u2 = 0: B + s (A - B), s the estimated square root of 1.
    const Placed towardsA = Place(emitter, {0, 0, R_MAX, 0});
    // A is at x = 0 and B at x = 1, so the point B + s (A - B) has x = 1 - s, and s can be
    // recovered from it.
    const float s = 1.0f - towardsA.position.x;
    // An exact root would give 1 and land on A. The tolerance is far smaller than the gap of about
    // 0.0017, so replacing the estimate with an exact root fails this check.
    EXPECT_NEAR(s, 0.99831f, 5e-6f);
    EXPECT_LT(s, 1.0f) << "short of the first vertex";
    EXPECT_EQ(towardsA.position.y, 0.0f);

    // u2 = 1: B + s (C - B), the same s.
    const Placed towardsC = Place(emitter, {0, 0, R_MAX, R_MAX});
    // From B = (1, 0, 0) towards C = (0, 1, 0) the point is (1 - s, s, 0), about (0.0017, 0.9983,
    // 0).
    EXPECT_FLOAT_EQ(towardsC.position.x, 1.0f - s);
    EXPECT_FLOAT_EQ(towardsC.position.y, s);
}

TEST(NiPSysMeshEmitter, VelocityTypes)
{
    const NiPoint3 up(0, 0, 1);
    NiPointer<NiTriShape> triangle = test::MakeTriangles({A, B, C}, {0, 1, 2}, &up);

    // Direction: the axis at the emitter's speed, whatever the emitter drew (its declination).
    NiPointer<NiPSysMeshEmitter> direction = Emitter(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, 2, {triangle});
    direction->SetEmissionAxis(NiPoint3(0, 0, 1));
    // The three drawn velocities differ in direction, and the second is slightly shorter than 3,
    // yet each must end as the axis times the emitter's speed of 3.
    for (const NiPoint3& drawn : {NiPoint3(3, 0, 0), NiPoint3(0, 2.1f, 2.1f), NiPoint3(0, 0, -3)}) {
        const Placed placed = Place(direction, {0, 0, 16384}, drawn);
        EXPECT_EQ(placed.velocity, NiPoint3(0, 0, 3));
    }

    // Normals: the vertex normal at the drawn speed.
    NiPointer<NiPSysMeshEmitter> normals = Emitter(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, 0, {triangle});
    // Only the length of the drawn velocity survives: (0, 4, 0) has length 4, and the normal +z
    // turns it into (0, 0, 4).
    EXPECT_EQ(Place(normals, {0, 0}, NiPoint3(0, 4, 0)).velocity, NiPoint3(0, 0, 4));
    EXPECT_EQ(Place(normals, {0, 0}).draws, 2) << "no draws of its own";

    // Random: a direction from three draws at the emitter's speed (variation 0); the drawn velocity
    // is dropped.
    NiPointer<NiPSysMeshEmitter> random = Emitter(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, 1, {triangle});
    // After mesh and vertex, the raw values 32767, 0 and 16384 stand for a direction of about (1,
    // -1, 0). Normalized and scaled by 3 that is about (2.12, -2.12, 0), hence the bounds of 2
    // below. The drawn length of 50 must leave no trace.
    const Placed placed = Place(random, {0, 0, R_MAX, 0, 16384, 0}, NiPoint3(0, 0, 50));
    EXPECT_NEAR(placed.velocity.Length(), 3.0f, 1e-5f);
    EXPECT_GT(placed.velocity.x, 2.0f);
    EXPECT_LT(placed.velocity.y, -2.0f);
    EXPECT_EQ(placed.draws, 6);
}

TEST(NiPSysMeshEmitter, SkinnedMeshEmitsAtThePosedVertexWithOneCachedPartition)
{
    test::SkinnedTriangle skinned = test::MakeSkinnedTriangle();
    // The mesh starts without a partition of its own, so the one seen later in the emitter's cache
    // is the emitter's own work.
    ASSERT_EQ(skinned.mesh->GetSkinInstance()->GetSkinPartition(), nullptr);
    NiPointer<NiPSysMeshEmitter> emitter = Emitter(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, 0, {skinned.mesh});
    EXPECT_EQ(emitter->GetCachedPartitionAt(0), nullptr) << "built on first use";

    // With three vertices the factor is 2, so these values choose partition vertices 0, 1 and 2;
    // 16384 gives 1.00003, which is cut to 1.
    for (const int value : {0, 16384, R_MAX}) {
        SCOPED_TRACE(value);
        const Placed placed = Place(emitter, {0, 0, value}, NiPoint3(0, 0, 2));
        NiSkinPartition* partition = emitter->GetCachedPartitionAt(0);
        ASSERT_NE(partition, nullptr);
        ASSERT_EQ(partition->GetPartitionCount(), 1u);
        const NiSkinPartition::Partition& part = partition->GetPartitions()[0];
        ASSERT_EQ(part.m_usVertices, 3);
        const uint16_t v = static_cast<uint16_t>(2.0f * (static_cast<float>(value) / 32767.0f));
        // The draw indexes the partition's vertices, whose order may differ from the mesh's. The
        // vertex map leads back to the mesh vertex whose posed position is expected.
        const NiPoint3 expected = test::SkinnedTriangle::POSED[part.m_pusVertexMap[v]];
        EXPECT_NEAR(placed.position.x, expected.x, 1e-6f);
        EXPECT_NEAR(placed.position.y, expected.y, 1e-6f);
        EXPECT_NEAR(placed.position.z, expected.z, 1e-6f);
        EXPECT_NEAR(placed.velocity.z, 2.0f, 1e-6f) << "the posed normal stays +z";
        EXPECT_EQ(placed.draws, 3) << "mesh, partition, vertex";
    }
    NiSkinPartition* cached = emitter->GetCachedPartitionAt(0);
    Place(emitter, {0, 0, 0});
    EXPECT_EQ(emitter->GetCachedPartitionAt(0), cached) << "built once";

    // Posing the skeleton moves the emission point.
    skinned.bones[1]->SetTranslate(NiPoint3(0, 0, 4));
    // The new translation reaches the bone's world transform through this update; the next
    // placement reads the pose from there.
    skinned.root->Update(0.0f);
    const uint16_t last = cached->GetPartitions()[0].m_pusVertexMap[2];
    const Placed moved = Place(emitter, {0, 0, R_MAX});
    // Heights by mesh vertex once the bone is raised by 4: the first stays, the second follows
    // fully and the third by half. Only the vertex in the partition's last slot is checked.
    const float z[] = {0.0f, 4.0f, 2.0f};
    EXPECT_NEAR(moved.position.z, z[last], 1e-6f);
}

TEST(NiPSysMeshEmitter, AMeshPartitionThatDoesNotFitItsSkinIsNotUsed)
{
    test::SkinnedTriangle skinned = test::MakeSkinnedTriangle();
    NiSkinPartitionPtr partition = new NiSkinPartition();
    ASSERT_TRUE(partition->MakePartitions(static_cast<NiTriBasedGeomData*>(skinned.mesh->GetModelData()),
                                          skinned.mesh->GetSkinInstance()->GetSkinData(), 4, 4, false));
    // A valid partition is built first and then a single map entry is spoiled, so the index out of
    // range is the one reason to reject it.
    partition->GetPartitions()[0].m_pusVertexMap[0] = 40;  // past the mesh's three vertices
    skinned.mesh->GetSkinInstance()->SetSkinPartition(partition);
    NiPointer<NiPSysMeshEmitter> emitter = Emitter(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, 1, {skinned.mesh});
    EXPECT_EQ(emitter->GetCachedPartitionAt(0), nullptr);
    const Placed placed = Place(emitter, {0, 0, 0}, NiPoint3(0, 0, 1));
    EXPECT_EQ(placed.position, NiPoint3(0, 0, 0)) << "nothing placed: the system's origin";
    // The cache stays empty after the placement too, so the rejected partition is neither kept nor
    // replaced by one the emitter builds.
    EXPECT_EQ(emitter->GetCachedPartitionAt(0), nullptr);
}

TEST(NiPSysMeshEmitter, NothingToPlaceOnStartsAtTheOriginWithTheDrawnVelocity)
{
    // A mesh with no vertices, the second way to have nothing to place on; the other emitter has
    // no mesh at all.
    NiPointer<NiTriShape> empty = new NiTriShape(new NiTriShapeData());
    NiPointer<NiPSysMeshEmitter> cases[] = {
        Emitter(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, 0, {}),
        Emitter(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES, 0, {empty}),
    };
    for (const auto& emitter : cases) {
        const Placed placed = Place(emitter, {0, 0}, NiPoint3(1, 2, 3));
        EXPECT_EQ(placed.position, NiPoint3(0, 0, 0));
        // Normal velocity would keep only the length of (1, 2, 3). With no vertex there is no
        // normal, so the direction has to stay as well.
        EXPECT_EQ(placed.velocity, NiPoint3(1, 2, 3));
    }
}

TEST(NiPSysMeshEmitter, AddingAMeshKeepsItsArraysReadableAndFillsTheFirstEmptySlot)
{
    NiPointer<NiTriShape> triangle = test::MakeTriangles({A, B, C}, {0, 1, 2});
    // A flag outside the set the emitter adds, to show that adding a mesh merges flags instead of
    // overwriting them: 0x04 | 0x33 = 0x37.
    triangle->GetModelData()->SetKeepFlags(0x04);
    NiPointer<NiPSysMeshEmitter> emitter = new NiPSysMeshEmitter();
    // A null mesh takes no slot, so the triangle added next lands at index 0.
    emitter->AddEmitterMesh(nullptr);
    EXPECT_EQ(emitter->GetEmitterMeshCount(), 0u);
    emitter->AddEmitterMesh(triangle);
    EXPECT_EQ(triangle->GetModelData()->GetKeepFlags(), 0x37) << "bits 0x33 joined the colour bit";
    EXPECT_EQ(emitter->GetEmitterMeshAt(0), triangle);
}
