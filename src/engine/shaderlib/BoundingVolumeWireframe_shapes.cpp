// The four wireframe shapes and their fixed tables: the icosahedron the sphere is cut from, the box's
// corner triangles, the capsule's band and cap triangles and the half-space plate's triangles.
#include "engine/shaderlib/BoundingVolumeWireframe.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/system/NiMemObject.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using Triangle = std::array<uint16_t, 3>;
static_assert(sizeof(Triangle) == 3 * sizeof(uint16_t), "triangle tables are copied as index lists");

// Spheres and capsules are drawn this much larger than the volume, so that the lines stay visible
// outside the model's own surface.
constexpr float kRoundMargin = 1.05f;

// --- sphere: an icosahedron, every face cut in four ---
constexpr float kPhi = 1.6180339887498949f;  // (1 + sqrt 5) / 2

// Made unit length before use.
constexpr std::array<NiPoint3, 12> kIcosahedronVertices = {{
    {kPhi, 1.0f, 0.0f},  {-kPhi, 1.0f, 0.0f},  {kPhi, -1.0f, 0.0f},  {-kPhi, -1.0f, 0.0f},
    {1.0f, 0.0f, kPhi},  {1.0f, 0.0f, -kPhi},  {-1.0f, 0.0f, kPhi},  {-1.0f, 0.0f, -kPhi},
    {0.0f, kPhi, 1.0f},  {0.0f, -kPhi, 1.0f},  {0.0f, kPhi, -1.0f},  {0.0f, -kPhi, -1.0f},
}};

constexpr std::array<Triangle, 20> kIcosahedronFaces = {{
    {0, 8, 4},  {0, 5, 10}, {2, 4, 9},  {2, 11, 5}, {1, 6, 8},  {1, 10, 7}, {3, 9, 6},
    {3, 7, 11}, {0, 10, 8}, {1, 8, 10}, {2, 9, 11}, {3, 11, 9}, {4, 2, 0},  {5, 0, 2},
    {6, 1, 3},  {7, 3, 1},  {8, 6, 4},  {9, 4, 6},  {10, 5, 7}, {11, 7, 5},
}};

constexpr uint16_t kSphereVertexCount = 12 + 3 * 20;
constexpr uint16_t kSphereTriangleCount = 4 * 20;

// Face f = (a, b, c) gets its midpoints m_ab, m_bc, m_ac at 12 + 3f, and becomes the four triangles
// (a, m_ab, m_ac), (b, m_bc, m_ab), (c, m_ac, m_bc), (m_ab, m_bc, m_ac).
constexpr std::array<Triangle, kSphereTriangleCount> MakeSphereTriangles()
{
    std::array<Triangle, kSphereTriangleCount> triangles{};
    for (uint16_t f = 0; f < kIcosahedronFaces.size(); ++f) {
        const auto [a, b, c] = kIcosahedronFaces[f];
        const auto ab = static_cast<uint16_t>(12 + 3 * f);
        const auto bc = static_cast<uint16_t>(ab + 1);
        const auto ac = static_cast<uint16_t>(ab + 2);
        triangles[4 * f] = {a, ab, ac};
        triangles[4 * f + 1] = {b, bc, ab};
        triangles[4 * f + 2] = {c, ac, bc};
        triangles[4 * f + 3] = {ab, bc, ac};
    }
    return triangles;
}
constexpr std::array<Triangle, kSphereTriangleCount> kSphereTriangles = MakeSphereTriangles();

// --- box: corners 0-3 on the -axis2 face, 4-7 the same on the +axis2 face ---
// Corner i lies at the signs kBoxCornerSigns[i] along axis 0 and axis 1.
constexpr std::array<std::array<float, 2>, 4> kBoxCornerSigns = {{{1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}}};

constexpr std::array<Triangle, 12> kBoxTriangles = {{
    {3, 2, 1}, {3, 1, 0}, {0, 1, 5}, {0, 5, 4}, {4, 5, 6}, {4, 6, 7},
    {7, 6, 2}, {7, 2, 3}, {1, 2, 6}, {1, 6, 5}, {0, 4, 7}, {0, 7, 3},
}};

// --- capsule: four rings of 16 (lower cap, segment start, segment end, upper cap) and two poles ---
constexpr uint16_t kCapsuleRingSize = 16;
constexpr uint16_t kCapsuleLowerPole = 4 * kCapsuleRingSize;
constexpr uint16_t kCapsuleUpperPole = kCapsuleLowerPole + 1;
constexpr uint16_t kCapsuleVertexCount = kCapsuleUpperPole + 1;
constexpr uint16_t kCapsuleTriangleCount = 8 * kCapsuleRingSize;
constexpr float kCapsuleAngleStep = 0.3926991f;  // pi / 8, added up in float

// Per segment (a, b) of the rings, a = 15 and b = 0 last: a quad of two triangles in each of the three
// bands between neighbouring rings, then a triangle to each pole.
constexpr std::array<Triangle, kCapsuleTriangleCount> MakeCapsuleTriangles()
{
    std::array<Triangle, kCapsuleTriangleCount> triangles{};
    std::size_t next = 0;
    for (uint16_t j = 1; j <= kCapsuleRingSize; ++j) {
        const auto a = static_cast<uint16_t>(j - 1);
        const auto b = static_cast<uint16_t>(j % kCapsuleRingSize);
        for (uint16_t band = 0; band < 3; ++band) {
            const auto lowA = static_cast<uint16_t>(a + kCapsuleRingSize * band);
            const auto lowB = static_cast<uint16_t>(b + kCapsuleRingSize * band);
            triangles[next++] = {lowA, lowB, static_cast<uint16_t>(lowB + kCapsuleRingSize)};
            triangles[next++] = {lowA, static_cast<uint16_t>(lowB + kCapsuleRingSize),
                                 static_cast<uint16_t>(lowA + kCapsuleRingSize)};
        }
        triangles[next++] = {b, a, kCapsuleLowerPole};
        triangles[next++] = {static_cast<uint16_t>(a + 3 * kCapsuleRingSize),
                             static_cast<uint16_t>(b + 3 * kCapsuleRingSize), kCapsuleUpperPole};
    }
    return triangles;
}
constexpr std::array<Triangle, kCapsuleTriangleCount> kCapsuleTriangles = MakeCapsuleTriangles();

// --- half-space: the plate (0-3), the marker's foot (4-7) and its top (8-11) ---
constexpr uint16_t kPlateVertexCount = 12;
constexpr float kPlateMarkerWidth = 0.05f;  // of the plate's half-width
constexpr std::array<Triangle, 6> kPlateTriangles = {{
    {0, 3, 1}, {3, 2, 1}, {8, 10, 4}, {10, 6, 4}, {9, 11, 5}, {11, 7, 5},
}};

NiPoint3 Unit(NiPoint3 v)
{
    v.Normalize();
    return v;
}

// Two unit axes square to the unit `axis` and to each other: G from a swizzle of the axis, made
// square to it (the swizzle alone is square only for an axis along x, y or z), and H = G x axis.
void RingAxes(const NiPoint3& axis, NiPoint3& g, NiPoint3& h)
{
    if (std::fabs(axis.y) <= std::fabs(axis.x) && std::fabs(axis.z) <= std::fabs(axis.x)) {
        g = NiPoint3(-axis.y, axis.x, axis.z);
    } else {
        g = NiPoint3(axis.x, axis.z, -axis.y);
    }
    g = Unit(g);
    g = Unit(g - axis * g.Dot(axis));
    h = g.Cross(axis);
}

// A shape that owns engine copies of the vertices and the triangles.
template <std::size_t Vertices, std::size_t Triangles>
NiTriShape* MakeShape(const std::array<NiPoint3, Vertices>& vertices, const std::array<Triangle, Triangles>& triangles)
{
    static_assert(Vertices <= UINT16_MAX && Triangles <= UINT16_MAX);
    auto* vertexArray = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * Vertices));
    std::memcpy(static_cast<void*>(vertexArray), vertices.data(), sizeof(NiPoint3) * Vertices);
    auto* indexArray = static_cast<uint16_t*>(NiMemAlloc(sizeof(Triangle) * Triangles));
    std::memcpy(indexArray, triangles.data(), sizeof(Triangle) * Triangles);
    return new NiTriShape(static_cast<uint16_t>(Vertices), vertexArray, nullptr, nullptr, nullptr, 0, 0,
                          static_cast<uint16_t>(Triangles), indexArray);
}

} // namespace

NiTriShape* BuildSphereWireframe(const NiPoint3& center, float radius, float scale)
{
    std::array<NiPoint3, kSphereVertexCount> vertices;
    for (std::size_t i = 0; i < kIcosahedronVertices.size(); ++i) {
        vertices[i] = Unit(kIcosahedronVertices[i]);
    }
    // Midpoints are not shared between faces: each face appends its own three.
    for (std::size_t f = 0; f < kIcosahedronFaces.size(); ++f) {
        const auto [a, b, c] = kIcosahedronFaces[f];
        vertices[12 + 3 * f] = Unit(vertices[a] + vertices[b]);
        vertices[12 + 3 * f + 1] = Unit(vertices[b] + vertices[c]);
        vertices[12 + 3 * f + 2] = Unit(vertices[a] + vertices[c]);
    }
    const float drawnRadius = radius * kRoundMargin * scale;
    for (NiPoint3& vertex : vertices) {
        vertex = center + vertex * drawnRadius;
    }
    return MakeShape(vertices, kSphereTriangles);
}

NiTriShape* BuildBoxWireframe(const NiBoxBV& box, float scale)
{
    const NiPoint3 d0 = box.GetAxis(0) * (box.GetExtent(0) * scale);
    const NiPoint3 d1 = box.GetAxis(1) * (box.GetExtent(1) * scale);
    const NiPoint3 d2 = box.GetAxis(2) * (box.GetExtent(2) * scale);
    std::array<NiPoint3, 8> corners;
    for (std::size_t i = 0; i < kBoxCornerSigns.size(); ++i) {
        const NiPoint3 onFace = box.GetCenter() + d0 * kBoxCornerSigns[i][0] + d1 * kBoxCornerSigns[i][1];
        corners[i] = onFace - d2;
        corners[i + 4] = onFace + d2;
    }
    return MakeShape(corners, kBoxTriangles);
}

NiTriShape* BuildCapsuleWireframe(const NiPoint3& origin, const NiPoint3& segment, float radius, float scale)
{
    if (segment == NiPoint3::ZERO) {
        // The sphere of the capsule's own radius: the margin is applied once, by the sphere.
        return BuildSphereWireframe(origin, radius, scale);
    }
    const float grow = kRoundMargin * scale;
    const float r = radius * grow;
    const NiPoint3 u = Unit(segment);
    // Both ends move outwards by the margin: the start by its share of the segment and of one drawn
    // radius, the end by its share of the segment.
    const NiPoint3 start = origin - (segment + u * r) * (grow - 1.0f);
    const NiPoint3 end = origin + segment * grow;

    NiPoint3 g;
    NiPoint3 h;
    RingAxes(u, g, h);
    g *= r;
    h *= r;

    const float invSqrt2 = 1.0f / std::sqrt(2.0f);
    const NiPoint3 capOffset = u * (r * invSqrt2);
    std::array<NiPoint3, kCapsuleVertexCount> vertices;
    float angle = 0.0f;
    for (uint16_t i = 0; i < kCapsuleRingSize; ++i) {
        const NiPoint3 w = h * std::cos(angle) + g * std::sin(angle);
        vertices[i] = start - capOffset + w * invSqrt2;
        vertices[kCapsuleRingSize + i] = start + w;
        vertices[2 * kCapsuleRingSize + i] = end + w;
        vertices[3 * kCapsuleRingSize + i] = end + capOffset + w * invSqrt2;
        angle += kCapsuleAngleStep;
    }
    vertices[kCapsuleLowerPole] = start - u * r;
    vertices[kCapsuleUpperPole] = end + u * r;
    return MakeShape(vertices, kCapsuleTriangles);
}

NiTriShape* BuildHalfSpaceWireframe(const NiPoint3& normal, const NiPoint3& point, const float* sizeSource,
                                    float scale)
{
    if (!sizeSource) {
        return nullptr;
    }
    const float size = *sizeSource;
    NiPoint3 g;
    NiPoint3 h;
    RingAxes(normal, g, h);
    g *= size;
    h *= size;
    const NiPoint3 markerG = g * kPlateMarkerWidth;
    const NiPoint3 markerH = h * kPlateMarkerWidth;
    const NiPoint3 lift = normal * (0.5f * size * (1.0f - scale));
    const NiPoint3 top = normal * (0.5f * size);

    std::array<NiPoint3, kPlateVertexCount> vertices = {{
        point + h + g + lift,
        point + h - g + lift,
        point - h - g + lift,
        point - h + g + lift,
        point + markerH + markerG + lift,
        point + markerH - markerG + lift,
        point - markerH - markerG + lift,
        point - markerH + markerG + lift,
        point + markerH + markerG + top,
        point + markerH - markerG + top,
        point - markerH - markerG + top,
        point - markerH + markerG + top,
    }};
    return MakeShape(vertices, kPlateTriangles);
}
