// NiPicker: the ray against triangle geometry, and the record of a triangle hit.
#include "engine/collision/NiPicker.h"

#include "engine/collision/NiPickRecord.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriStrips.h"

#include <algorithm>

namespace {

// Below this |determinant| the ray runs along the triangle's plane.
constexpr float PARALLEL_DETERMINANT = 1e-5f;

} // namespace

// Solves o + t d = (1 - u - v) V0 + u V1 + v V2 by cross products (the Möller-Trumbore method). u,
// v and t stay multiplied by the determinant until the end, so a miss costs no division and leaves
// hit unchanged. For the triangle (0,0,0), (1,0,0), (0,1,0) and a ray from (0.25, 0.25, 2) along
// (0, 0, -1), the determinant is 1, u = v = 0.25 and t = 2.
bool NiPicker::RayTriangleIntersect(const NiPoint3& origin, const NiPoint3& direction, const NiPoint3& v0,
                                    const NiPoint3& v1, const NiPoint3& v2, bool frontOnly, RayHit& hit)
{
    const NiPoint3 edge1 = v1 - v0;
    const NiPoint3 edge2 = v2 - v0;
    const NiPoint3 p = direction.Cross(edge2);
    const float determinant = edge1.Dot(p);
    const NiPoint3 s = origin - v0;
    float u = 0.0f;
    float v = 0.0f;
    float t = 0.0f;
    if (determinant >= PARALLEL_DETERMINANT) {
        u = s.Dot(p);
        if (u < 0.0f || u > determinant) {
            return false;
        }
        const NiPoint3 q = s.Cross(edge1);
        v = direction.Dot(q);
        if (v < 0.0f || u + v > determinant) {
            return false;
        }
        t = edge2.Dot(q);
        if (t < 0.0f) {
            return false;
        }
    } else if (determinant <= -PARALLEL_DETERMINANT) {
        // Seen from behind: the same tests with every inequality reversed.
        if (frontOnly) {
            return false;
        }
        u = s.Dot(p);
        if (u > 0.0f || u < determinant) {
            return false;
        }
        const NiPoint3 q = s.Cross(edge1);
        v = direction.Dot(q);
        if (v > 0.0f || u + v < determinant) {
            return false;
        }
        t = edge2.Dot(q);
        // The determinant is negative here: t = -6 over -2 gives 3, ahead of the origin, so a
        // positive t lies behind it.
        if (t > 0.0f) {
            return false;
        }
    } else {
        return false;
    }
    hit.u = u / determinant;
    hit.v = v / determinant;
    hit.t = t / determinant;
    hit.point = origin + direction * hit.t;
    return true;
}

// Moves the ray to model space once instead of moving every vertex to world space, then passes the
// triangles to one shared test, whichever way the geometry stores its indices.
bool NiPicker::PickGeometry(NiTriBasedGeom* geometry, const NiPoint3& origin, const NiPoint3& direction)
{
    if (m_uiIntersectMode == INTERSECT_BOUND) {
        AddRecord(geometry); // the triangles are tested as well
    }
    const NiTriBasedGeomData* data = geometry->GetTriangleData();
    const NiPoint3* vertices = data ? data->GetVertices() : nullptr;
    if (!vertices) {
        return false;
    }

    // The ray in the geometry's model space.
    const NiTransform& world = geometry->GetWorldTransform();
    // Undoes translation, rotation and scale on the origin but only rotation on the direction, so
    // t comes out in model units and RecordTriangleHit has to multiply it by the scale. With scale
    // 2, a unit direction and a target 10 away, t is 5.
    const NiPoint3 modelOrigin = world.m_Rotate.TransposeMulVec(origin - world.m_Translate) / world.m_fScale;
    const NiPoint3 modelDirection = world.m_Rotate.TransposeMulVec(direction);

    const uint16_t vertexCount = data->GetVertexCount();
    bool hit = false;
    // Tests one triangle; false ends the walk.
    const auto test = [&](uint32_t triangle, uint16_t i0, uint16_t i1, uint16_t i2) {
        // An index past the vertex array would read outside it; such a triangle is skipped and the
        // walk goes on.
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
            return true;
        }
        RayHit rayHit;
        if (!RayTriangleIntersect(modelOrigin, modelDirection, vertices[i0], vertices[i1], vertices[i2], m_bFrontOnly,
                                  rayHit)) {
            return true;
        }
        hit = true;
        RecordTriangleHit(geometry, *data, static_cast<uint16_t>(triangle), i0, i1, i2, rayHit);
        // Only an unsorted first-hit pick may end here; a sorted one needs all hits to find the
        // closest.
        return !StopsAtFirstHit();
    };

    if (const auto* strips = NiTypeCastTo<NiTriStrips>(geometry)) {
        strips->GetStripsData()->ForEachTriangle([&](uint32_t triangle, uint16_t a, uint16_t b, uint16_t c) {
            // Triangles with a repeated corner join two strips; they cover nothing.
            if (a == b || b == c || a == c) {
                return true;
            }
            return test(triangle, a, b, c);
        });
    } else if (const auto* shape = NiTypeCastTo<NiTriShape>(geometry)) {
        const NiTriShapeData* shapeData = shape->GetShapeData();
        const uint16_t* list = shapeData->GetTriList();
        // The smaller of the two counts keeps 3 * k + 2 inside the list: 4 triangles but 9 indices
        // give 3, and no list gives 0.
        const uint32_t count =
            list ? std::min<uint32_t>(shapeData->GetTriangleCount(), shapeData->GetTriListLength() / 3) : 0;
        for (uint32_t k = 0; k < count && test(k, list[3 * k], list[3 * k + 1], list[3 * k + 2]); ++k) {
        }
    } else {
        for (uint16_t k = 0; k < data->GetTriangleCount(); ++k) {
            uint16_t i0 = 0;
            uint16_t i1 = 0;
            uint16_t i2 = 0;
            data->GetTriangleIndices(k, i0, i1, i2);
            if (!test(k, i0, i1, i2)) {
                break;
            }
        }
    }
    return hit;
}

// Expects corner indices already checked against the vertex count, as the test in PickGeometry
// does; the arrays are read here with no further check.
void NiPicker::RecordTriangleHit(NiTriBasedGeom* geometry, const NiGeometryData& data, uint16_t triangle, uint16_t i0,
                                 uint16_t i1, uint16_t i2, const RayHit& hit)
{
    const NiTransform& world = geometry->GetWorldTransform();
    const bool worldSpace = m_uiCoordinateMode == COORDINATES_WORLD;
    // The three weights add up to 1: u = 0.25 and v = 0.5 leave 0.25 for corner i0.
    const float w0 = 1.0f - hit.u - hit.v;
    const float w1 = hit.u;
    const float w2 = hit.v;

    NiPickRecord* record = AddRecord(geometry);
    record->m_kIntersection = worldSpace ? world.TransformPoint(hit.point) : hit.point;
    record->m_fDistance = world.m_fScale * hit.t;
    record->m_usTriangleIndex = triangle;
    record->m_ausVertexIndex[0] = i0;
    record->m_ausVertexIndex[1] = i1;
    record->m_ausVertexIndex[2] = i2;

    if (m_bWantTexCoords) {
        if (const NiPoint2* uv = data.GetTextureSet(0)) {
            record->m_kTexture =
                NiPoint2(w0 * uv[i0].x + w1 * uv[i1].x + w2 * uv[i2].x, w0 * uv[i0].y + w1 * uv[i1].y + w2 * uv[i2].y);
        }
    }
    if (m_bWantNormal) {
        const NiPoint3* normals = data.GetNormals();
        const NiPoint3* vertices = data.GetVertices();
        // The face normal follows the corner order, so on a hit from behind it still points to the
        // front side, away from the ray's origin.
        NiPoint3 normal = m_bSmoothNormal && normals ? normals[i0] * w0 + normals[i1] * w1 + normals[i2] * w2
                                                     : (vertices[i1] - vertices[i0]).Cross(vertices[i2] - vertices[i0]);
        normal.Normalize();
        // Rotation alone is enough: the scale is one number for all axes, so it cannot tilt the
        // normal, and the length stays 1.
        record->m_kNormal = worldSpace ? world.m_Rotate * normal : normal;
    }
    if (m_bWantColor) {
        if (const NiColorRGBA* colors = data.GetColors()) {
            const NiColorRGBA& c0 = colors[i0];
            const NiColorRGBA& c1 = colors[i1];
            const NiColorRGBA& c2 = colors[i2];
            record->m_kColor = NiColorRGBA(w0 * c0.r + w1 * c1.r + w2 * c2.r, w0 * c0.g + w1 * c1.g + w2 * c2.g,
                                           w0 * c0.b + w1 * c1.b + w2 * c2.b, w0 * c0.a + w1 * c1.a + w2 * c2.a);
        }
    }
}
