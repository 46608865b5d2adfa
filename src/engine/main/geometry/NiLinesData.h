#pragma once
// The vertex data of a poly-line set: one join flag per vertex. Flag i non-zero joins vertex i to
// vertex i + 1; the last vertex's flag joins it back to vertex 0.

#include "engine/main/geometry/NiGeometryData.h"

#include <cstdint>

class NiLinesData : public NiGeometryData {
    NI_DECLARE_STREAMABLE(NiLinesData)

public:
    NiLinesData() = default;  // no arrays, no flags
    // Takes every array; `flags` holds one byte per vertex.
    NiLinesData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod, uint8_t* flags);
    ~NiLinesData() override;  // frees the flags

    uint8_t* GetFlags() const { return m_pkFlags; }
    void SetFlags(uint8_t* flags);  // frees the flags held (unless the same) and takes these

    // The joined pairs, in vertex order: (i, i + 1) for every set flag i below the last vertex, then
    // (last, 0) when the last flag is set. Writes two indices per segment into `pairs` when it is not
    // null (room for 2 x vertex count) and returns the segment count.
    uint32_t GetSegments(uint16_t* pairs) const;

    // --- NiGeometryData operations ---
    void CalculateNormals() override {}  // lines have no faces

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;  // one flag byte per vertex, always present
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint8_t* m_pkFlags = nullptr;
};

using NiLinesDataPtr = NiPointer<NiLinesData>;
