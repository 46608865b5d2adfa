#pragma once
// An indexed triangle list: three u16 vertex indices per triangle, and optional normal-sharing
// groups that make vertices at one position (split for texturing) share one smooth normal.
//
// Arrays: the triangle list is a NiMemAlloc'd block the data own (constructor and Replace take it
// over). The sharing lists are read from files only; they live in a chain of index blocks that the
// data free with themselves.
//
// Loading checks every triangle and sharing index against the vertex count and the list length
// against the triangle count, so loaded data never index past their arrays. Data built in code are
// the caller's to keep consistent.

#include "engine/main/geometry/NiTriBasedGeomData.h"

#include <cstdint>

class NiTriShapeData : public NiTriBasedGeomData {
    NI_DECLARE_STREAMABLE(NiTriShapeData)

public:
    // The vertices that share their normals with one vertex (entry i belongs to vertex i).
    struct NormalShareGroup {
        uint16_t m_usCount = 0;
        uint16_t* m_pusIndices = nullptr;  // into an index block; null when the count is 0
    };

    NiTriShapeData() = default;  // no arrays, all counts 0
    // Takes every array; the list holds 3 x `triangles` indices.
    NiTriShapeData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                   NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod, uint16_t triangles,
                   uint16_t* triList);
    ~NiTriShapeData() override;  // frees the list, the index blocks and the group entries

    // Frees the old list when it differs, sets the triangle count and takes `triList`.
    void Replace(uint16_t triangles, uint16_t* triList);
    using NiGeometryData::Replace;  // the vertex arrays

    uint32_t GetTriListLength() const { return m_uiTriListLength; }
    uint16_t* GetTriList() const { return m_pusTriList; }
    uint16_t GetNormalShareGroupCount() const { return m_usNormalShareGroupCount; }
    const NormalShareGroup* GetNormalShareGroups() const { return m_pkNormalShareGroups; }

    // --- NiGeometryData and triangle operations ---
    // Face normals of the active triangles summed per vertex (and per sharing group when there is
    // one entry per vertex), then made unit length; sets the normals change mark.
    void CalculateNormals() override;
    void GetTriangleIndices(uint16_t index, uint16_t& a, uint16_t& b, uint16_t& c) const override;
    uint32_t GetIndexArrays(uint16_t& count, const uint16_t*& lengths, const uint16_t*& indices,
                            uint32_t& indexCount) const override;

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    // Adds equal list lengths and lists; the sharing groups are not compared.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    uint32_t m_uiTriListLength = 0;
    uint16_t* m_pusTriList = nullptr;

private:
    // One block of sharing indices; the newest block heads the chain.
    struct ShareIndexBlock;

    void FreeShareGroups();
    uint16_t* TakeShareIndices(uint16_t count);  // room for `count` indices in the chain
    void LoadTriList(NifStream& stream);
    void LoadShareGroups(NifStream& stream);

    NormalShareGroup* m_pkNormalShareGroups = nullptr;
    uint16_t m_usNormalShareGroupCount = 0;
    ShareIndexBlock* m_pkShareIndexPool = nullptr;
};

using NiTriShapeDataPtr = NiPointer<NiTriShapeData>;
