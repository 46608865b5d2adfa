#pragma once
// A skinned triangle mesh split for hardware skinning: each partition has a small bone palette, its
// own vertex list (a map back to the mesh's vertices), per-vertex weights and palette indices, and
// its triangles (or strips) in local vertex numbering. The renderer draws a skinned geometry
// partition by partition and hangs its buffers off each partition.
//
// Partitions come from NIF files or from MakePartitions. They are immutable afterwards; only the
// renderer attaches and drops its data (NiRenderer::RemoveSkinPartitionRendererData).
//
// A loaded partition is consistent in itself (palette indices below its palette size, triangle and
// strip indices below its vertex count, the arrays as long as the counts say). Whether its bones and
// mapped vertices exist in a given skin and mesh is CheckIndices' question.

#include "engine/main/geometry/NiGeometryRendererData.h"
#include "engine/main/object/NiObject.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiGeometryData;
class NiSkinData;
class NiSkinInstance;
class NiTriBasedGeomData;

class NiSkinPartition : public NiObject {
    NI_DECLARE_STREAMABLE(NiSkinPartition)

public:
    // The renderer's buffers for one partition (the renderer creates, purges and deletes them).
    using RendererData = NiGeometryRendererData;

    // One partition. Owns its six arrays (NiMemAlloc'd); any of them but the palette may be null.
    class Partition : public NiMemObject {
    public:
        Partition() = default;  // null arrays, zero counts, no renderer data
        virtual ~Partition();
        Partition(const Partition&) = delete;
        Partition& operator=(const Partition&) = delete;

        // Entries of m_pusTriList: the sum of the strip lengths with strips, else 3 x triangles.
        uint32_t GetIndexCount() const;
        // True when the partition has a vertex map, every mapped vertex lies in `data` and every
        // palette bone in the skin (its skin data and bone slots). A renderer draws no other
        // partition: one from a file may name anything.
        bool IsInRange(const NiSkinInstance* skin, const NiGeometryData* data) const;
        void FreeArrays();  // back to the state of a new partition, renderer data excepted

        bool LoadBinary(NifStream& stream);  // false (read error set) for a malformed partition
        void SaveBinary(NifStream& stream) const;
        bool IsEqual(const Partition& other) const;

        uint16_t* m_pusBones = nullptr;         // palette: bones of the skin data
        float* m_pfWeights = nullptr;           // m_usVertices x m_usBonesPerVertex
        uint16_t* m_pusVertexMap = nullptr;     // local vertex -> mesh vertex
        uint8_t* m_pucBonePalette = nullptr;    // m_usVertices x m_usBonesPerVertex, into m_pusBones
        uint16_t* m_pusTriList = nullptr;       // triangle list or concatenated strips, local numbers
        uint16_t* m_pusStripLengths = nullptr;  // m_usStrips entries
        uint16_t m_usVertices = 0;
        uint16_t m_usTriangles = 0;
        uint16_t m_usBones = 0;
        uint16_t m_usStrips = 0;  // 0: a triangle list
        uint16_t m_usBonesPerVertex = 0;
        RendererData* m_pkRendererData = nullptr;  // the renderer's
    };

    NiSkinPartition();            // no partitions
    ~NiSkinPartition() override;  // lets the renderer drop its data, then frees the partitions

    uint32_t GetPartitionCount() const { return m_uiPartitions; }
    Partition* GetPartitions() const { return m_pkPartitions; }  // GetPartitionCount() records

    // Builds the partitions from scratch for a triangle mesh and its skin (B = bones per partition,
    // V = bones per vertex; with B = V every vertex stores one weight per palette entry, and the
    // palette flag then stores palette indices 0..m_usBones-1 for every vertex). Degenerate
    // triangles belong to no partition. False, with no partitions left, when a vertex would lose all
    // of its influences, when B or V is 0, or when a triangle or a bone's vertex lies past the
    // mesh's vertex count.
    bool MakePartitions(const NiTriBasedGeomData* data, const NiSkinData* skin, uint8_t maxBonesPerPartition,
                        uint8_t maxBonesPerVertex, bool bonePalette);

    // True when every palette bone is below `boneCount` and every mapped vertex below `vertexCount`.
    // The renderer relies on both; check before drawing a mesh whose partition came from a file.
    bool CheckIndices(uint32_t boneCount, uint32_t vertexCount) const;

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;

private:
    void FreePartitions();                                       // the renderer's data first
    void TakePartitions(Partition* partitions, uint32_t count);  // NiNewArray'd; replaces the old

    uint32_t m_uiPartitions = 0;
    Partition* m_pkPartitions = nullptr;  // NiNewArray
};

using NiSkinPartitionPtr = NiPointer<NiSkinPartition>;
