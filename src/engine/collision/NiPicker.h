#pragma once
// Casts a ray into a scene graph and collects one record (NiPickRecord) per hit.
//
// Typical use: the application keeps a picker, sets its options and root once, and for each query
// calls Pick with a world ray and reads records 0 .. GetRecordCount() - 1. Whole subtrees whose world
// bounding sphere the ray misses are skipped; nodes are descended (a switch node into its active child
// only), triangle geometry is tested triangle by triangle in model space. The oriented-box trees add
// their ray hits through AddRecord.
//
// Records are reused across picks: a pick allocates only when it fills more records than any pick
// before it. The records hold counted references to the objects hit until they are reused or the
// picker goes.
//
// Files: NiPicker.cpp (the pick, records), NiPicker_geometry.cpp (triangles and their records).

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/system/NiTArray.h"

#include <cstdint>

class NiGeometryData;
class NiNode;
class NiPickRecord;
class NiTriBasedGeom;

class NiPicker : public NiRefObject
{
public:
    enum PickMode : uint32_t {
        PICK_ALL = 0,   // every hit
        PICK_FIRST = 1, // only the closest (sorted) or the first found (unsorted)
    };
    enum SortMode : uint32_t {
        SORT = 0,    // by distance, nearest first
        NO_SORT = 1, // in scene order
    };
    enum IntersectMode : uint32_t {
        INTERSECT_BOUND = 0,    // objects whose bound the ray meets become records too
        INTERSECT_TRIANGLE = 1, // only triangle hits
    };
    enum CoordinateMode : uint32_t {
        COORDINATES_MODEL = 0, // any value but 1: the hit object's model space
        COORDINATES_WORLD = 1,
    };

    // What the ray-triangle test gives on a hit: the point o + t d and the weights u, v of corners
    // 1 and 2.
    struct RayHit
    {
        NiPoint3 point;
        float t = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
    };

    // Room for `capacity` records at first, growing by `growBy` (at least 1).
    explicit NiPicker(unsigned int capacity = 0, unsigned int growBy = 8);
    ~NiPicker() override; // frees every record (releasing its objects) and the root
    NiPicker(const NiPicker&) = delete;
    NiPicker& operator=(const NiPicker&) = delete;

    // Picks from the root with a world ray (the direction need not be unit length; distances are in
    // units of it). Without `append` the records of the last pick are dropped first; with it the new
    // ones follow them. True when at least one record was filled.
    bool Pick(const NiPoint3& origin, const NiPoint3& direction, bool append = false);
    void Clear() { m_uiUsedRecords = 0; } // the records stay for reuse

    unsigned int GetRecordCount() const { return m_uiUsedRecords; }
    NiPickRecord* GetRecord(unsigned int index) const; // null at or past the count

    // Takes the next record (reusing one when there is one, else adding one), resets it to the
    // defaults and sets its object.
    NiPickRecord* AddRecord(NiAVObject* object);

    // The ray o + t d against the triangle V0 V1 V2 (tolerance 1e-5 on the determinant). A triangle
    // seen from behind (V0 V1 V2 clockwise from the origin) is ignored with `frontOnly`. Only hits
    // with t >= 0 count.
    static bool RayTriangleIntersect(const NiPoint3& origin, const NiPoint3& direction, const NiPoint3& v0,
                                     const NiPoint3& v1, const NiPoint3& v2, bool frontOnly, RayHit& hit);

    // --- options, set directly ---
    uint32_t m_uiPickMode = PICK_ALL;
    uint32_t m_uiSortMode = SORT;
    uint32_t m_uiIntersectMode = INTERSECT_TRIANGLE;
    uint32_t m_uiCoordinateMode = COORDINATES_WORLD;
    bool m_bFrontOnly = true;
    bool m_bSkipAppCulled = false; // skip objects whose application-culled flag is set
    bool m_bWantTexCoords = false; // interpolate the first texture set
    bool m_bWantNormal = false;
    bool m_bSmoothNormal = false; // the data's vertex normals interpolated, else the face normal
    bool m_bWantColor = false;
    NiAVObjectPtr m_spRoot;

private:
    bool PickObject(NiAVObject* object, const NiPoint3& origin, const NiPoint3& direction);
    bool PickNode(NiNode* node, const NiPoint3& origin, const NiPoint3& direction);
    bool PickGeometry(NiTriBasedGeom* geometry, const NiPoint3& origin, const NiPoint3& direction);
    // Fills a record for a hit on triangle `triangle` (corners i0 i1 i2) of the geometry.
    void RecordTriangleHit(NiTriBasedGeom* geometry, const NiGeometryData& data, uint16_t triangle, uint16_t i0,
                           uint16_t i1, uint16_t i2, const RayHit& hit);
    bool StopsAtFirstHit() const { return m_uiPickMode == PICK_FIRST && m_uiSortMode == NO_SORT; }

    NiTLargePrimitiveArray<NiPickRecord*> m_kRecords;
    unsigned int m_uiUsedRecords = 0;
};

using NiPickerPtr = NiPointer<NiPicker>;
