/*
 * Checks the line drawings built for bounding volumes, first shape by shape and then as whole node
 * branches. The shape tests pin vertex positions, index order and counts against values worked out
 * by hand, so a change in vertex numbering fails here even if the picture looks the same. Spheres
 * and capsules are expected 5% larger than their volume, while boxes keep their exact size. The
 * branch tests cover the properties, the collision data, nested unions and the inputs that give no
 * node at all.
 */
#include "engine/shaderlib/BoundingVolumeWireframe.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/scene/NiWireframeProperty.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// An absolute limit for each component. It absorbs float rounding at the sizes used here, yet is
// far below the 5% margin, so a missing or doubled margin still fails.
constexpr float kTolerance = 1e-5f;
const NiColor kBlue(0.0f, 0.0f, 1.0f);

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

NiTriShapeData& DataOf(NiTriShape* shape)
{
    EXPECT_NE(shape, nullptr);
    return *shape->GetShapeData();
}

std::array<uint16_t, 3> TriangleOf(NiTriShape* shape, unsigned int index)
{
    // Three indices make one triangle, so triangle 76 is read from entries 228 to 230.
    const uint16_t* list = DataOf(shape).GetTriList();
    return {list[3 * index], list[3 * index + 1], list[3 * index + 2]};
}

// The shapes own nothing beyond positions and indices.
void ExpectPlainShape(NiTriShape* shape, uint16_t vertices, uint16_t triangles)
{
    // Leaves only this helper when the shape is null; the calling test goes on.
    ASSERT_NE(shape, nullptr);
    NiTriShapeData& data = DataOf(shape);
    EXPECT_EQ(data.GetVertexCount(), vertices);
    EXPECT_EQ(data.GetTriangleCount(), triangles);
    EXPECT_EQ(data.GetTriListLength(), 3u * triangles);
    EXPECT_EQ(data.GetNormals(), nullptr);
    EXPECT_EQ(data.GetColors(), nullptr);
    EXPECT_EQ(data.GetTextures(), nullptr);
    // An index equal to the vertex count would already read past the positions, hence the strict
    // comparison.
    for (unsigned int i = 0; i < 3u * triangles; ++i) {
        EXPECT_LT(data.GetTriList()[i], vertices) << "index " << i;
    }
}

NiTriShape* ShapeAt(NiNode* node, unsigned int index)
{
    // The cast gives null for a child that is no NiTriShape, which the union test uses to tell a
    // nested node from a shape.
    return NiTypeCastTo<NiTriShape>(node->GetAt(index));
}

// A capsule whose core segment starts at `origin` and runs over `segment`.
NiCapsuleBV MakeCapsule(const NiPoint3& origin, const NiPoint3& segment, float radius)
{
    // The segment must not be zero, as it is normalized for the direction. For (0, 0, 10) and
    // radius 1 the half length is 5, the extent including the cap is 6 and the centre is (0, 0,
    // 5).
    const float halfLength = segment.Length() * 0.5f;
    NiPoint3 direction = segment;
    direction.Normalize();
    NiCapsuleBV capsule(radius, halfLength + radius, origin + segment * 0.5f, direction);
    return capsule;
}

} // namespace

// An icosahedron has 12 vertices and 20 faces. Each face is split into four triangles with three
// midpoints of its own, not shared with its neighbours, which gives 12 + 20 * 3 = 72 vertices and
// 20 * 4 = 80 triangles. The radius is 2 * 1.05 = 2.1.
TEST(BoundingVolumeWireframeSphere, IcosphereAtTheMarginRadius)
{
    const NiPoint3 center(1.0f, -2.0f, 3.0f);
    NiTriShapePtr shape = BuildSphereWireframe(center, 2.0f, 1.0f);
    ExpectPlainShape(shape, 72, 80);
    const NiPoint3* vertices = DataOf(shape).GetVertices();
    for (unsigned int i = 0; i < 72; ++i) {
        EXPECT_NEAR((vertices[i] - center).Length(), 2.1f, kTolerance) << "vertex " << i;
    }
    // The first base vertex is the unit (phi, 1, 0).
    const float phi = (1.0f + std::sqrt(5.0f)) / 2.0f;
    // The base vertex has length sqrt(phi * phi + 1), so dividing by it before multiplying by 2.1
    // puts the vertex on the sphere.
    const float length = std::sqrt(phi * phi + 1.0f);
    ExpectNear(vertices[0], center + NiPoint3(phi, 1.0f, 0.0f) * (2.1f / length), "vertex 0");

    // Face (0, 8, 4) gets the midpoints 12 (0-8), 13 (8-4), 14 (0-4).
    const std::array<std::array<uint16_t, 3>, 4> firstFace = {{{0, 12, 14}, {8, 13, 12}, {4, 14, 13}, {12, 13, 14}}};
    for (unsigned int t = 0; t < firstFace.size(); ++t) {
        EXPECT_EQ(TriangleOf(shape, t), firstFace[t]) << "triangle " << t;
    }
    // The midpoint of an edge lies inside the sphere, so it has to be normalized and pushed out to
    // the radius again. Taking the sum instead of the mean changes nothing, since only the
    // direction is kept.
    NiPoint3 midpoint = (vertices[0] - center) + (vertices[8] - center);
    midpoint.Normalize();
    ExpectNear(vertices[12], center + midpoint * 2.1f, "midpoint of 0 and 8");
    // The last face (11, 7, 5): its midpoints are 69-71 and its centre triangle the last.
    EXPECT_EQ(TriangleOf(shape, 76), (std::array<uint16_t, 3>{11, 69, 71}));
    // Face 19 starts at triangle 4 * 19 = 76 and at midpoint 12 + 3 * 19 = 69. Its centre triangle
    // is therefore 76 + 3 = 79.
    EXPECT_EQ(TriangleOf(shape, 79), (std::array<uint16_t, 3>{69, 70, 71}));
}

TEST(BoundingVolumeWireframeSphere, ScaleGrowsTheRadius)
{
    NiTriShapePtr shape = BuildSphereWireframe(NiPoint3::ZERO, 1.0f, 2.0f);
    ExpectPlainShape(shape, 72, 80);
    // Radius 1 at scale 2 gives 1 * 2 * 1.05 = 2.1. Vertex 40 is past the 12 base vertices, so
    // this also covers a midpoint.
    EXPECT_NEAR(DataOf(shape).GetVertices()[40].Length(), 2.1f, kTolerance);
}

// The axes are turned by 45 degrees about z and the three extents differ, so a swapped axis or
// extent moves some corner. There is no 5% margin here, unlike for the sphere.
TEST(BoundingVolumeWireframeBox, CornersAtTheExactHalfExtentsOfRotatedAxes)
{
    const float s = std::sqrt(0.5f);
    const NiPoint3 a0(s, s, 0.0f);
    const NiPoint3 a1(-s, s, 0.0f);
    const NiPoint3 a2(0.0f, 0.0f, 1.0f);
    const float extents[3] = {1.0f, 2.0f, 3.0f};
    const NiPoint3 c(10.0f, 20.0f, 30.0f);
    NiBoxBV box(extents, c, a0, a1, a2);

    NiTriShapePtr shape = BuildBoxWireframe(box, 1.0f);
    ExpectPlainShape(shape, 8, 12);
    const NiPoint3* v = DataOf(shape).GetVertices();
    const NiPoint3 d0 = a0 * 1.0f;
    const NiPoint3 d1 = a1 * 2.0f;
    const NiPoint3 d2 = a2 * 3.0f;
    // Corners 0 to 3 go round the face at -d2, and each corner i + 4 lies opposite corner i on the
    // face at +d2.
    const std::array<NiPoint3, 8> expected = {
        c + d0 - d1 - d2, c + d0 + d1 - d2, c - d0 + d1 - d2, c - d0 - d1 - d2,
        c + d0 - d1 + d2, c + d0 + d1 + d2, c - d0 + d1 + d2, c - d0 - d1 + d2,
    };
    for (unsigned int i = 0; i < expected.size(); ++i) {
        ExpectNear(v[i], expected[i], ("corner " + std::to_string(i)).c_str());
    }
    // Two triangles for each face, in the order -d2, +d0, +d2, -d0, +d1, -d1.
    const std::array<std::array<uint16_t, 3>, 12> triangles = {{
        {3, 2, 1}, {3, 1, 0}, {0, 1, 5}, {0, 5, 4}, {4, 5, 6}, {4, 6, 7},
        {7, 6, 2}, {7, 2, 3}, {1, 2, 6}, {1, 6, 5}, {0, 4, 7}, {0, 7, 3},
    }};
    for (unsigned int t = 0; t < triangles.size(); ++t) {
        EXPECT_EQ(TriangleOf(shape, t), triangles[t]) << "triangle " << t;
    }

    // The scale works about the centre, which stays in place. Corner 6 moves from about (7.879,
    // 20.707, 33) to about (5.757, 21.414, 36).
    NiTriShapePtr doubled = BuildBoxWireframe(box, 2.0f);
    ExpectNear(DataOf(doubled).GetVertices()[6], c - d0 * 2.0f + d1 * 2.0f + d2 * 2.0f, "corner 6 at scale 2");
}

// Four rings of 16 vertices and two poles make 66 vertices. Each of the 16 steps round the axis
// adds three quads and two cap triangles, eight in all, so 128 triangles.
TEST(BoundingVolumeWireframeCapsule, AlongZ)
{
    NiTriShapePtr shape = BuildCapsuleWireframe(NiPoint3::ZERO, NiPoint3(0.0f, 0.0f, 10.0f), 1.0f, 1.0f);
    ExpectPlainShape(shape, 66, 128);
    const NiPoint3* v = DataOf(shape).GetVertices();
    // The ends are not moved alike. The start goes back by 5% of segment plus grown radius, (10 +
    // 1.05) * 0.05 = 0.5525, while the end goes forward by 5% of the segment alone, 0.5. The poles
    // then lie 1.05 beyond each: -1.6025 and 11.55.
    const NiPoint3 p0(0.0f, 0.0f, -0.5525f);
    const NiPoint3 p1(0.0f, 0.0f, 10.5f);
    ExpectNear(v[64], NiPoint3(0.0f, 0.0f, -1.6025f), "lower pole");
    ExpectNear(v[65], NiPoint3(0.0f, 0.0f, 11.55f), "upper pole");
    // Angle 0 lies along H = (1, 0, 0), a quarter turn (step 4) along G = (0, 1, 0).
    ExpectNear(v[16], p0 + NiPoint3(1.05f, 0.0f, 0.0f), "segment start ring, angle 0");
    ExpectNear(v[36], p1 + NiPoint3(0.0f, 1.05f, 0.0f), "segment end ring, quarter turn");
    // The cap rings sit at 45 degrees on their hemisphere, so the distance from the axis and the
    // distance beyond the end are both 1.05 / sqrt 2, about 0.742.
    const float half = 1.05f / std::sqrt(2.0f);
    ExpectNear(v[0], p0 + NiPoint3(half, 0.0f, -half), "lower cap ring, angle 0");
    ExpectNear(v[48], p1 + NiPoint3(half, 0.0f, half), "upper cap ring, angle 0");

    // Segment (0, 1): the three band quads, then the lower and the upper cap triangles.
    const std::array<std::array<uint16_t, 3>, 8> first = {{
        {0, 1, 17}, {0, 17, 16}, {16, 17, 33}, {16, 33, 32}, {32, 33, 49}, {32, 49, 48}, {1, 0, 64}, {48, 49, 65},
    }};
    for (unsigned int t = 0; t < first.size(); ++t) {
        EXPECT_EQ(TriangleOf(shape, t), first[t]) << "triangle " << t;
    }
    // The closing segment (15, 0).
    EXPECT_EQ(TriangleOf(shape, 120), (std::array<uint16_t, 3>{15, 0, 16}));
    EXPECT_EQ(TriangleOf(shape, 126), (std::array<uint16_t, 3>{0, 15, 64}));
    EXPECT_EQ(TriangleOf(shape, 127), (std::array<uint16_t, 3>{63, 48, 65}));
}

// Checks the shape without fixing where angle 0 falls on a slanted axis. A vertex is right when
// its offset from the ring centre has the ring's radius and no part along the axis.
TEST(BoundingVolumeWireframeCapsule, SlantedRingsAreRoundAndSquareToTheAxis)
{
    const NiPoint3 origin(1.0f, 2.0f, 3.0f);
    const NiPoint3 segment(4.0f, 4.0f, 4.0f);
    NiTriShapePtr shape = BuildCapsuleWireframe(origin, segment, 0.5f, 1.0f);
    ExpectPlainShape(shape, 66, 128);
    const NiPoint3* v = DataOf(shape).GetVertices();
    NiPoint3 u = segment;
    u.Normalize();
    const float r = 0.5f * 1.05f;
    // Ring centres: the ends, and the caps' rings at r / sqrt 2 beyond them with radius r / sqrt 2.
    const NiPoint3 p0 = origin - (segment + u * r) * 0.05f;
    const NiPoint3 p1 = origin + segment * 1.05f;
    const float half = r / std::sqrt(2.0f);
    struct Ring {
        NiPoint3 center;
        float radius;
    };
    const std::array<Ring, 4> rings = {{{p0 - u * half, half}, {p0, r}, {p1, r}, {p1 + u * half, half}}};
    for (unsigned int ring = 0; ring < rings.size(); ++ring) {
        for (unsigned int i = 0; i < 16; ++i) {
            const NiPoint3 offset = v[16 * ring + i] - rings[ring].center;
            EXPECT_NEAR(offset.Length(), rings[ring].radius, kTolerance) << "ring " << ring << " vertex " << i;
            EXPECT_NEAR(offset.Dot(u), 0.0f, kTolerance) << "ring " << ring << " vertex " << i;
        }
    }
    ExpectNear(v[64], p0 - u * r, "lower pole");
    ExpectNear(v[65], p1 + u * r, "upper pole");
}

// A zero segment has no direction to build rings around, so the sphere's mesh with its 72 vertices
// is expected instead. The radius must be 2 * 1.05 = 2.1; applying the margin in both builders
// would give 2.205.
TEST(BoundingVolumeWireframeCapsule, ZeroSegmentIsASphereWithOneMargin)
{
    const NiPoint3 origin(0.0f, 5.0f, 0.0f);
    NiTriShapePtr shape = BuildCapsuleWireframe(origin, NiPoint3::ZERO, 2.0f, 1.0f);
    ExpectPlainShape(shape, 72, 80);
    const NiPoint3* v = DataOf(shape).GetVertices();
    for (unsigned int i = 0; i < 72; ++i) {
        EXPECT_NEAR((v[i] - origin).Length(), 2.1f, kTolerance) << "vertex " << i;
    }
}

TEST(BoundingVolumeWireframeHalfSpace, PlateAndMarker)
{
    const NiPoint3 n(0.0f, 0.0f, 1.0f);
    const NiPoint3 p(1.0f, 2.0f, 3.0f);
    const float size = 4.0f;
    // Axes for n = z: G = (0, 1, 0), H = G x n = (1, 0, 0), both times the size.
    const NiPoint3 g(0.0f, 4.0f, 0.0f);
    const NiPoint3 h(4.0f, 0.0f, 0.0f);
    // The marker is a thin post in the middle of the plate, with 5% of the plate's half width: 0.2
    // to each side for size 4.
    const NiPoint3 mg = g * 0.05f;
    const NiPoint3 mh = h * 0.05f;
    // The post ends at half the size along the normal, 4 / 2 = 2, whatever the scale.
    const NiPoint3 top(0.0f, 0.0f, 2.0f);
    struct Case {
        float scale;
        NiPoint3 lift;
    };
    // The scale does not shrink the plate. At 0.5 the plate and the foot of the post rise by 1
    // along the normal, while the post's top stays where it was.
    for (const Case& c : {Case{1.0f, NiPoint3::ZERO}, Case{0.5f, NiPoint3(0.0f, 0.0f, 1.0f)}}) {
        SCOPED_TRACE(c.scale);
        NiTriShapePtr shape = BuildHalfSpaceWireframe(n, p, &size, c.scale);
        ExpectPlainShape(shape, 12, 6);
        const NiPoint3* v = DataOf(shape).GetVertices();
        const std::array<NiPoint3, 12> expected = {
            p + h + g + c.lift,   p + h - g + c.lift,   p - h - g + c.lift,   p - h + g + c.lift,
            p + mh + mg + c.lift, p + mh - mg + c.lift, p - mh - mg + c.lift, p - mh + mg + c.lift,
            p + mh + mg + top,    p + mh - mg + top,    p - mh - mg + top,    p - mh + mg + top,
        };
        for (unsigned int i = 0; i < expected.size(); ++i) {
            ExpectNear(v[i], expected[i], ("plate vertex " + std::to_string(i)).c_str());
        }
        // The first two triangles are the plate. The other four form two upright rectangles that
        // cross along the post's diagonals, one through vertices 4 and 6, the other through 5 and
        // 7.
        const std::array<std::array<uint16_t, 3>, 6> triangles = {{
            {0, 3, 1}, {3, 2, 1}, {8, 10, 4}, {10, 6, 4}, {9, 11, 5}, {11, 7, 5},
        }};
        for (unsigned int t = 0; t < triangles.size(); ++t) {
            EXPECT_EQ(TriangleOf(shape, t), triangles[t]) << "triangle " << t;
        }
    }
    EXPECT_EQ(BuildHalfSpaceWireframe(n, p, nullptr, 1.0f), nullptr) << "no size, nothing to draw";
}

TEST(BoundingVolumeWireframeHalfSpace, SlantedPlateIsSquareToItsNormal)
{
    NiPoint3 n(1.0f, 2.0f, 2.0f);
    n.Normalize();
    const float size = 3.0f;
    NiTriShapePtr shape = BuildHalfSpaceWireframe(n, NiPoint3::ZERO, &size, 1.0f);
    ExpectPlainShape(shape, 12, 6);
    const NiPoint3* v = DataOf(shape).GetVertices();
    for (unsigned int i = 0; i < 4; ++i) {
        // The plate's point is the origin, so the dot product with the normal is the distance from
        // the plane. A corner lies size along both axes, hence size * sqrt 2 from the centre,
        // about 4.243.
        EXPECT_NEAR(v[i].Dot(n), 0.0f, kTolerance) << "plate corner " << i << " off the plane";
        EXPECT_NEAR(v[i].Length(), size * std::sqrt(2.0f), kTolerance) << "plate corner " << i;
    }
    EXPECT_NEAR((v[0] - v[1]).Dot(v[1] - v[2]), 0.0f, kTolerance) << "the plate is square";
}

TEST(BoundingVolumeWireframe, BranchPropertiesAndCollisionData)
{
    NiSphereBV sphere(NiPoint3(1.0f, 1.0f, 1.0f), 2.0f);
    NiNodePtr node = BuildBoundingVolumeWireframe(&sphere, kBlue, 1.0f);
    ASSERT_NE(node.Get(), nullptr);
    // A higher count would mean a reference that nobody releases, and the node would leak.
    EXPECT_EQ(node->GetRefCount(), 1u) << "handed over with the creation's reference only";
    ASSERT_EQ(node->GetChildCount(), 1u);
    ExpectPlainShape(ShapeAt(node, 0), 72, 80);

    auto* wireframe = static_cast<NiWireframeProperty*>(node->GetPropertyByType(NiProperty::TYPE_WIREFRAME));
    ASSERT_NE(wireframe, nullptr);
    EXPECT_TRUE(wireframe->GetWireframe());
    auto* vertexColor = static_cast<NiVertexColorProperty*>(node->GetPropertyByType(NiProperty::TYPE_VERTEX_COLOR));
    ASSERT_NE(vertexColor, nullptr);
    EXPECT_EQ(vertexColor->GetFlags(), 0u);
    auto* material = static_cast<NiMaterialProperty*>(node->GetPropertyByType(NiProperty::TYPE_MATERIAL));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetEmittance(), kBlue);
    NiMaterialPropertyPtr fresh = new NiMaterialProperty();
    // One revision more than a new material means a single change since construction. The
    // comparisons below show which: the two differ until the new one gets the same emittance.
    EXPECT_EQ(material->GetRevisionID(), fresh->GetRevisionID() + 1);
    EXPECT_FALSE(material->IsEqualTo(fresh));
    fresh->SetEmittance(kBlue);
    EXPECT_TRUE(material->IsEqualTo(fresh)) << "every other value at its default";

    auto* collision = NiTypeCastTo<NiCollisionData>(node->GetCollisionObject());
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->GetSceneGraphObject(), node.Get());
    // With testing off, no propagation and no model-space volume, the drawing takes no part in
    // collision tests itself.
    EXPECT_EQ(collision->GetCollisionMode(), NiCollisionData::NOTEST);
    EXPECT_EQ(collision->GetPropagationMode(), NiCollisionData::PROPAGATE_NEVER);
    EXPECT_EQ(collision->GetModelSpaceABV(), nullptr);
}

TEST(BoundingVolumeWireframe, EachDrawableKindGivesItsShape)
{
    const float extents[3] = {1.0f, 1.0f, 1.0f};
    NiBoxBV box(extents, NiPoint3::ZERO, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z);
    NiCapsuleBV capsule = MakeCapsule(NiPoint3::ZERO, NiPoint3(0.0f, 0.0f, 10.0f), 1.0f);
    NiHalfSpaceBV halfSpace(NiPoint3::ZERO, NiPoint3::UNIT_Z);
    // The size goes to every kind, but the expected box and capsule counts are the same as without
    // one; the half-space needs it to give a shape.
    const float size = 4.0f;
    struct Case {
        const NiBoundingVolume* volume;
        uint16_t vertices;
        uint16_t triangles;
    };
    for (const Case& c : {Case{&box, 8, 12}, Case{&capsule, 66, 128}, Case{&halfSpace, 12, 6}}) {
        SCOPED_TRACE(c.volume->GetType());
        NiNodePtr node = BuildBoundingVolumeWireframe(c.volume, kBlue, 1.0f, &size);
        ASSERT_NE(node.Get(), nullptr);
        ASSERT_EQ(node->GetChildCount(), 1u);
        ExpectPlainShape(ShapeAt(node, 0), c.vertices, c.triangles);
        EXPECT_EQ(node->GetPropertyList().GetSize(), 3u);
    }
    // The capsule volume's own segment reaches the shape: the poles of the z example.
    NiNodePtr node = BuildBoundingVolumeWireframe(&capsule, kBlue, 1.0f);
    ExpectNear(DataOf(ShapeAt(node, 0)).GetVertices()[65], NiPoint3(0.0f, 0.0f, 11.55f), "upper pole");
}

TEST(BoundingVolumeWireframe, NothingToDrawGivesNull)
{
    EXPECT_EQ(BuildBoundingVolumeWireframe(nullptr, kBlue, 1.0f), nullptr);

    // A volume of a kind without a drawing.
    class OtherKindBV : public NiSphereBV {
    public:
        explicit OtherKindBV(int kind) : m_iKind(kind) {}
        int GetType() const override { return m_iKind; }

    private:
        int m_iKind;
    };
    // Covers kinds beyond the drawable ones as well as a negative number, so the choice must not
    // index anything by the kind unchecked.
    for (int kind : {int(NiBoundingVolume::READ_ONLY_BV), 6, 100, -1}) {
        OtherKindBV volume(kind);
        EXPECT_EQ(BuildBoundingVolumeWireframe(&volume, kBlue, 1.0f), nullptr) << "kind " << kind;
    }

    NiHalfSpaceBV halfSpace(NiPoint3(0.0f, 0.0f, 2.0f), NiPoint3::UNIT_Y);
    EXPECT_EQ(BuildBoundingVolumeWireframe(&halfSpace, kBlue, 1.0f), nullptr) << "a half-space without a size";
    // The environment's allocator check at exit proves the released nodes were freed.
}

TEST(BoundingVolumeWireframe, UnionsNestAndSkipHalfSpaces)
{
    // The children are allocated here and not deleted by the test; the unions take them over, and
    // the inner union goes with the outer one.
    auto* inner = new NiUnionBV();
    const float extents[3] = {1.0f, 2.0f, 3.0f};
    inner->AddChild(new NiBoxBV(extents, NiPoint3::ZERO, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
    NiUnionBV outer;
    outer.AddChild(new NiSphereBV(NiPoint3::ZERO, 1.0f));
    outer.AddChild(new NiHalfSpaceBV(NiPoint3::ZERO, NiPoint3::UNIT_Z));
    outer.AddChild(inner);

    // A size is passed on purpose: alone, the half-space would be drawn with it, so its absence
    // below comes from being inside a union.
    const float size = 4.0f;
    NiNodePtr node = BuildBoundingVolumeWireframe(&outer, kBlue, 1.0f, &size);
    ASSERT_NE(node.Get(), nullptr);
    EXPECT_EQ(node->GetPropertyList().GetSize(), 3u);
    // The skipped child leaves no empty slot, so the inner union moves up from index 2 to index 1.
    ASSERT_EQ(node->GetArrayCount(), 2u) << "sphere, then the inner union; the half-space is skipped";
    ExpectPlainShape(ShapeAt(node, 0), 72, 80);
    auto* branch = NiTypeCastTo<NiNode>(node->GetAt(1));
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(ShapeAt(node, 1), nullptr);
    EXPECT_EQ(branch->GetPropertyList().GetSize(), 0u) << "nested nodes take the top node's properties";
    EXPECT_EQ(branch->GetCollisionObject(), nullptr);
    ASSERT_EQ(branch->GetArrayCount(), 1u);
    ExpectPlainShape(ShapeAt(branch, 0), 8, 12);

    // An empty union still gives a node with properties and collision data, unlike the null for a
    // volume that cannot be drawn.
    NiUnionBV empty;
    NiNodePtr bare = BuildBoundingVolumeWireframe(&empty, kBlue, 1.0f);
    ASSERT_NE(bare.Get(), nullptr);
    EXPECT_EQ(bare->GetArrayCount(), 0u);
    EXPECT_EQ(bare->GetPropertyList().GetSize(), 3u);
    EXPECT_NE(bare->GetCollisionObject(), nullptr);
}
