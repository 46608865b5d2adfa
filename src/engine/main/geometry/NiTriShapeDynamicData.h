#pragma once
// Triangle-list data whose active counts move apart from the totals: a producer fills the arrays up
// to their capacity and draws only the first active vertices and triangles.
//
// The setters of the totals leave the active counts alone and those of the active counts leave the
// totals alone; keeping active <= total is the producer's job (loading checks it).

#include "engine/main/geometry/NiTriShapeData.h"

#include <cstdint>

class NiTriShapeDynamicData : public NiTriShapeData {
    NI_DECLARE_STREAMABLE(NiTriShapeDynamicData)

public:
    NiTriShapeDynamicData() = default;  // no arrays; totals and active counts 0
    // Takes every array; totals and active counts as given.
    NiTriShapeDynamicData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                          NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod, uint16_t triangles,
                          uint16_t* triList);

    // --- NiGeometryData and triangle operations ---
    void SetActiveVertexCount(uint16_t count) override;
    void SetVertexCount(uint16_t count) override;  // the total only
    void SetActiveTriangleCount(uint16_t count) override;
    void SetTriangleCount(uint16_t count) override;  // the total only
    // As the list data, but both counts are the active triangle count.
    uint32_t GetIndexArrays(uint16_t& count, const uint16_t*& lengths, const uint16_t*& indices,
                            uint32_t& indexCount) const override;

    // --- NiObject operations (equality: the inherited one compares both active counts) ---
    void LoadFromStream(NifStream& stream) override;  // active counts above the totals fail the load
    void SaveToStream(NifStream& stream) override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
};

using NiTriShapeDynamicDataPtr = NiPointer<NiTriShapeDynamicData>;
