#pragma once
// Triangle strips: each strip of L indices holds L - 2 triangles, (p0 p1 p2), (p2 p1 p3), (p2 p3 p4)
// ..., every second one with its first two corners swapped so that a strip keeps one winding. All
// strips' indices lie one after another; the index count is 2 x strips + triangles.
//
// Arrays: NiMemAlloc'd blocks the data own, or, for data loaded from a file that names a data group,
// carved from the group (one group user per array, given back with the array).
//
// Loading checks that the strip lengths add up to the index count and that every index names a
// vertex, so loaded data never index past their arrays.

#include "engine/main/geometry/NiTriBasedGeomData.h"

#include <cstdint>

class NiTriStripsData : public NiTriBasedGeomData {
    NI_DECLARE_STREAMABLE(NiTriStripsData)

public:
    NiTriStripsData() = default;  // no arrays, all counts 0
    // Takes every array; `triangles` must match the lengths (sum of L - 2).
    NiTriStripsData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                    NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod, uint16_t triangles,
                    uint16_t strips, uint16_t* stripLengths, uint16_t* stripLists);
    ~NiTriStripsData() override;  // gives both strip arrays back

    // Each old array that differs from its replacement is freed (or given back to its group); the
    // triangle count is not changed.
    void Replace(uint16_t strips, uint16_t* stripLengths, uint16_t* stripLists);
    using NiGeometryData::Replace;  // the vertex arrays

    uint16_t GetStripCount() const { return m_usStrips; }
    uint16_t* GetStripLengths() const { return m_pusStripLengths; }
    uint16_t* GetStripLists() const { return m_pusStripLists; }
    uint32_t GetStripListLength() const { return 2u * m_usStrips + m_usTriangles; }  // indices of all strips

    // --- NiGeometryData and triangle operations ---
    // Face normals of every strip triangle without a repeated index, summed per vertex and made unit
    // length; sets the normals change mark.
    void CalculateNormals() override;
    void GetTriangleIndices(uint16_t index, uint16_t& a, uint16_t& b, uint16_t& c) const override;
    // Calls visit(triangle, a, b, c) for every triangle of the strips in order, with the corners
    // GetTriangleIndices gives (repeated indices included), until visit returns false. One pass over
    // the strips, where asking GetTriangleIndices for each triangle walks them again every time.
    template <class Visit>
    void ForEachTriangle(Visit&& visit) const;
    // The strip count, lengths and lists; returns the index count.
    uint32_t GetIndexArrays(uint16_t& count, const uint16_t*& lengths, const uint16_t*& indices,
                            uint32_t& indexCount) const override;

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // 0 strips: only the count
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    uint32_t GetLoadGroupSize() const override;  // lengths and lists on top of the vertex arrays
    NiGeometryDataGroup* GetLoadGroup() const override;
    void SetLoadGroup(NiGeometryDataGroup* group) override;

private:
    static constexpr uint8_t GROUPED_LENGTHS = 0x01;
    static constexpr uint8_t GROUPED_LISTS = 0x02;

    void FreeStripArray(uint16_t* array, uint8_t groupedBit);
    uint16_t* LoadStripArray(NifStream& stream, NiGeometryDataGroup* group, uint32_t count, uint8_t groupedBit);
    // Lengths add up to the index count, indices name vertices, the strips hold every counted triangle.
    bool StripsAreConsistent() const;

    uint16_t m_usStrips = 0;
    uint16_t* m_pusStripLengths = nullptr;
    uint16_t* m_pusStripLists = nullptr;
    NiGeometryDataGroup* m_pkStripGroup = nullptr;         // the group our carved arrays came from
    NiGeometryDataGroup* m_pkPendingStripGroup = nullptr;  // named by the block being loaded
    uint8_t m_ucGroupedStripArrays = 0;
};

using NiTriStripsDataPtr = NiPointer<NiTriStripsData>;

template <class Visit>
void NiTriStripsData::ForEachTriangle(Visit&& visit) const
{
    if (!m_pusStripLengths || !m_pusStripLists) {
        return;
    }
    const uint16_t* p = m_pusStripLists;
    uint32_t triangle = 0;
    for (uint16_t s = 0; s < m_usStrips; ++s) {
        const uint32_t length = m_pusStripLengths[s];
        for (uint32_t i = 0; i + 2 < length; ++i, ++triangle) {
            // Odd triangles swap their first two corners: one winding along the strip.
            const bool odd = (i & 1) != 0;
            if (!visit(triangle, odd ? p[i + 1] : p[i], odd ? p[i] : p[i + 1], p[i + 2])) {
                return;
            }
        }
        p += length;
    }
}
