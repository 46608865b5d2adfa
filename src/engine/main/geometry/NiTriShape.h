#pragma once
// An indexed triangle list: the geometry most models are made of. Its data are a NiTriShapeData.

#include "engine/main/geometry/NiTriBasedGeom.h"
#include "engine/main/geometry/NiTriShapeData.h"

#include <cstdint>

class NiTriShape : public NiTriBasedGeom {
    NI_DECLARE_STREAMABLE(NiTriShape)

public:
    NiTriShape() = default;  // no data (what a load fills)
    explicit NiTriShape(NiTriShapeData* data) : NiTriBasedGeom(data) {}
    // Builds a NiTriShapeData that takes every array (see its constructor) and draws it.
    NiTriShape(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors, NiPoint2* textures,
               uint16_t textureSets, uint16_t nbtMethod, uint16_t triangles, uint16_t* triList);

    NiTriShapeData* GetShapeData() const;  // the data, or null

    // --- NiTriBasedGeom and NiGeometry operations ---
    // Straight from the triangle list.
    void GetTriangleVertices(uint16_t index, NiPoint3*& p0, NiPoint3*& p1, NiPoint3*& p2) const override;
    void RenderImmediate(NiRenderer* renderer) override;  // the NiGeometry step, then RenderShape

    // --- NiObject operations (streaming and equality are NiGeometry's) ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy shares the data
    void ResolveLinks(NifStream& stream) override;            // refuses data that are not shape data
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiTriShapePtr = NiPointer<NiTriShape>;
