#pragma once
// Geometry drawn as triangles: the base of triangle lists (NiTriShape) and strips (NiTriStrips).
// Its data are a NiTriBasedGeomData; loading refuses data of any other kind.

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiTriBasedGeomData.h"

#include <cstdint>

class NiTriBasedGeom : public NiGeometry {
    NI_DECLARE_RTTI

public:
    ~NiTriBasedGeom() override = default;

    // --- the operation added here ---
    // The positions of triangle `index`'s three corners (below the triangle count; not checked).
    virtual void GetTriangleVertices(uint16_t index, NiPoint3*& p0, NiPoint3*& p1, NiPoint3*& p2) const = 0;

    NiTriBasedGeomData* GetTriangleData() const;  // the data, or null

    // --- NiObject operations ---
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    explicit NiTriBasedGeom(NiTriBasedGeomData* data = nullptr) : NiGeometry(data) {}

    // The NiGeometry link pass, then a refusal of linked data that are not `dataType`: drawing code
    // takes the data for what the geometry's class says they are.
    void ResolveDataLink(NifStream& stream, const NiRunTimeType& dataType);
};
