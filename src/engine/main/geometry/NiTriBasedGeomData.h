#pragma once
// The vertex data of triangle geometry: the geometry data plus a triangle count and the number of
// triangles in use. The list and strip classes say how the triangles are stored.
//
// The four triangle operations come after NiGeometryData's in this order: SetActiveTriangleCount,
// GetTriangleIndices, GetIndexArrays, SetTriangleCount. Here they do nothing (the counts excepted).

#include "engine/main/geometry/NiGeometryData.h"

#include <cstdint>

class NiTriBasedGeomData : public NiGeometryData {
    NI_DECLARE_RTTI

public:
    ~NiTriBasedGeomData() override = default;

    // --- the operations added here, in their fixed order ---
    virtual void SetActiveTriangleCount(uint16_t count);  // nothing here; dynamic data use it
    // The three vertex indices of triangle `index` (below the triangle count; not checked).
    virtual void GetTriangleIndices(uint16_t index, uint16_t& a, uint16_t& b, uint16_t& c) const;
    // What the renderer draws from: the strip count (or the triangle count for a list), the strip
    // lengths (null for a list), the indices and how many there are. Returns the triangle count for
    // a list, the index count for strips; here 0 with every output cleared.
    virtual uint32_t GetIndexArrays(uint16_t& count, const uint16_t*& lengths, const uint16_t*& indices,
                                    uint32_t& indexCount) const;
    virtual void SetTriangleCount(uint16_t count);  // both triangle counts

    uint16_t GetTriangleCount() const { return m_usTriangles; }
    uint16_t GetActiveTriangleCount() const { return m_usActiveTriangles; }

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;  // the active count takes the loaded count
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiTriBasedGeomData() = default;  // no arrays, all counts 0
    // The geometry-data constructor (takes the arrays), then both triangle counts := `triangles`.
    NiTriBasedGeomData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                       NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod, uint16_t triangles);

    uint16_t m_usTriangles = 0;
    uint16_t m_usActiveTriangles = 0;
};

using NiTriBasedGeomDataPtr = NiPointer<NiTriBasedGeomData>;
