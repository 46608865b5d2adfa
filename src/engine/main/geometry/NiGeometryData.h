#pragma once
// The vertices of geometry: positions, normals (optionally followed by binormals and tangents),
// colours, up to 63 texture-coordinate sets, the bound, and the flags that tell the renderer how the
// data change and what it may discard. Abstract: the triangle, line, particle and screen-space data
// classes derive from it.
//
// One data object may be shared by several geometry objects; cloning a geometry shares its data
// (CreateClone returns the object itself).
//
// Arrays: the data own them. Arrays handed in (constructor, Replace, AppendTextureSet) are NiMemAlloc'd
// blocks; the data free them with NiMemFree. Loaded data whose file names a data group carve their
// arrays from the group instead, one group user per array, and give the user back when the array goes.
//
// Change protocol: the top four bits of the dirty flags are the consistency (MUTABLE, STATIC,
// VOLATILE); code that changes an array calls MarkAsChanged with the matching mark, and the renderer
// clears the marks after it has taken the changes.
//
// TRAP: the renderer drops the CPU arrays of STATIC data it has uploaded (Replace with null arrays),
// keeping only what the keep flags name. Drawing code must not assume the arrays of STATIC data exist.

#include "engine/main/geometry/NiAdditionalGeometryData.h"
#include "engine/main/math/NiBound.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/geometry/NiGeometryRendererData.h"
#include "engine/main/object/NiObject.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class NiGeometryData : public NiObject {
    NI_DECLARE_RTTI

public:
    // Consistency: bits 12-15 of the dirty flags.
    static constexpr uint16_t MUTABLE = 0x0000;
    static constexpr uint16_t STATIC = 0x4000;
    static constexpr uint16_t VOLATILE = 0x8000;
    static constexpr uint16_t CONSISTENCY_MASK = 0xF000;
    // Change marks: bits 0-11 of the dirty flags (the animation system uses further bits of the twelve).
    static constexpr uint16_t VERTEX_MASK = 0x0001;
    static constexpr uint16_t NORMAL_MASK = 0x0002;
    static constexpr uint16_t COLOR_MASK = 0x0004;
    static constexpr uint16_t TEXTURE_MASK = 0x0008;
    static constexpr uint16_t DIRTY_MASK = 0x0FFF;

    // What the renderer keeps in memory after uploading STATIC data.
    static constexpr uint8_t KEEP_XYZ = 0x01;
    static constexpr uint8_t KEEP_NORM = 0x02;
    static constexpr uint8_t KEEP_COLOR = 0x04;
    static constexpr uint8_t KEEP_UV = 0x08;
    static constexpr uint8_t KEEP_INDICES = 0x10;
    static constexpr uint8_t KEEP_BONEDATA = 0x20;
    static constexpr uint8_t KEEP_ALL = 0x3F;

    // Data flags: bits 0-5 the texture-set count, bits 12-15 the normal/binormal/tangent method
    // (0: normals only; otherwise the normal array holds normals, binormals, tangents). Bits 6-11
    // are kept as read and carried over by Replace; nothing interprets them.
    static constexpr uint16_t TEXTURE_SET_MASK = 0x003F;
    static constexpr uint16_t MAX_TEXTURE_SETS = 63;
    static constexpr uint16_t KEPT_DATA_FLAGS = 0x0FC0;
    static constexpr uint16_t NBT_METHOD_MASK = 0xF000;

    // Vertex-data kinds of ContainsVertexData (also the shader input numbers).
    enum VertexDataKind : unsigned int {
        VERTEX_POSITION = 0,
        VERTEX_BLEND_WEIGHT = 1,
        VERTEX_BLEND_INDICES = 2,
        VERTEX_NORMAL = 3,
        VERTEX_COLOR = 4,
        VERTEX_TEXCOORD0 = 5,  // 5-12: texture sets 0-7
        VERTEX_TEXCOORD7 = 12,
        VERTEX_TANGENT = 13,
        VERTEX_BINORMAL = 14,
    };

    // The renderer's buffer data for one data object (the renderer creates, purges and deletes it).
    using RendererData = NiGeometryRendererData;

    ~NiGeometryData() override;  // purges the renderer's data, releases the extra data and the arrays

    // --- the operations added here, in their fixed order ---
    virtual void SetActiveVertexCount(uint16_t count);  // nothing here; dynamic subclasses use it
    virtual bool ContainsVertexData(unsigned int kind) const;
    virtual void CalculateNormals() = 0;
    // Both counts become `count`. TRAP: the arrays are not resized; only lower the count or replace
    // the arrays with it (Replace does).
    virtual void SetVertexCount(uint16_t count);

    // --- counts and arrays ---
    uint16_t GetVertexCount() const { return m_usVertices; }
    uint16_t GetActiveVertexCount() const { return m_usActiveVertices; }
    uint16_t GetID() const { return m_usID; }
    NiPoint3* GetVertices() const { return m_pkVertex; }
    NiPoint3* GetNormals() const { return m_pkNormal; }  // normals, then binormals, then tangents
    NiColorRGBA* GetColors() const { return m_pkColor; }
    NiPoint2* GetTextures() const { return m_pkTexture; }  // all sets, set k from k x vertex count
    uint16_t GetTextureSets() const { return m_usDataFlags & TEXTURE_SET_MASK; }
    NiPoint2* GetTextureSet(unsigned int set) const;  // null without coordinates or past the sets
    uint16_t GetNormalBinormalTangentMethod() const { return m_usDataFlags & NBT_METHOD_MASK; }
    uint16_t GetDataFlags() const { return m_usDataFlags; }

    const NiBound& GetBound() const { return m_kBound; }
    void SetBound(const NiBound& bound) { m_kBound = bound; }

    // --- change protocol and renderer hints ---
    uint16_t GetConsistency() const { return m_usDirtyFlags & CONSISTENCY_MASK; }
    void SetConsistency(uint16_t consistency);  // MUTABLE, STATIC or VOLATILE; the marks are kept
    uint16_t GetChangeMarks() const { return m_usDirtyFlags & DIRTY_MASK; }
    void MarkAsChanged(uint16_t marks) { m_usDirtyFlags |= marks & DIRTY_MASK; }
    void ClearChangeMarks() { m_usDirtyFlags &= CONSISTENCY_MASK; }  // the renderer, after taking them
    uint16_t GetDirtyFlags() const { return m_usDirtyFlags; }
    uint8_t GetKeepFlags() const { return m_ucKeepFlags; }
    void SetKeepFlags(uint8_t flags) { m_ucKeepFlags = flags; }
    uint8_t GetCompressFlags() const { return m_ucCompressFlags; }
    void SetCompressFlags(uint8_t flags) { m_ucCompressFlags = flags; }

    NiAdditionalGeometryData* GetAdditionalGeometryData() const { return m_spAdditionalGeomData; }
    void SetAdditionalGeometryData(NiAdditionalGeometryData* data) { m_spAdditionalGeomData = data; }
    RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(RendererData* data) { m_pkRendererData = data; }  // the renderer only

    // --- changing the arrays ---
    // Frees (or gives back to the group) each old array that differs from its replacement, sets both
    // counts to `count`, stores the new arrays, recomputes the bound from the active positions and
    // sets the texture-set count and method, keeping bits 6-11 of the data flags.
    void Replace(uint16_t count, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors, NiPoint2* textures,
                 uint16_t textureSets, uint16_t nbtMethod);
    // Allocates the normal array when there is none (vertex count vectors, three times that with a
    // method; new arrays start zeroed); with `zero`, an existing array is zeroed too.
    void CreateNormals(bool zero);
    // Adds a set of vertex-count coordinates (copied). False when there are already 63 sets.
    bool AppendTextureSet(const NiPoint2* coordinates);

    // -1 when vertex i sorts before vertex j, 1 when after, 0 when equal under `mask`: 1 positions
    // (x, y, z), 2 normals, 4 colours (r, g, b, a), 8 texture coordinates (each set, u then v).
    int CompareVertices(uint16_t i, uint16_t j, uint32_t mask) const;
    // The vertices sorted by CompareVertices: order[k] is the k-th vertex, inverse[order[k]] == k.
    // Both are new NiMemAlloc'd arrays of vertex-count entries (null for no vertices) that the caller
    // frees with NiMemFree.
    void ComputeVertexOrder(uint32_t mask, uint16_t*& order, uint16_t*& inverse) const;

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    // Data without texture coordinates clear their own texture-set count first.
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    uint32_t GetLoadGroupSize() const override;
    NiGeometryDataGroup* GetLoadGroup() const override { return m_pkGroup; }
    // The group the next load carves its arrays from. A data object names a group (GetLoadGroup)
    // only while it holds arrays carved from it.
    void SetLoadGroup(NiGeometryDataGroup* group) override { m_pkPendingGroup = group; }

protected:
    NiGeometryData();  // no arrays, counts 0, flags 0 (a load fills it)
    // Takes ownership of the arrays; the bound is computed from the positions.
    NiGeometryData(uint16_t count, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors, NiPoint2* textures,
                   uint16_t textureSets, uint16_t nbtMethod);

    uint32_t GetNormalCount() const;  // vectors in the normal array: n, or 3n with a method

    uint16_t m_usVertices = 0;
    uint16_t m_usID = 0;
    NiBound m_kBound;
    NiPoint3* m_pkVertex = nullptr;
    NiPoint3* m_pkNormal = nullptr;
    NiColorRGBA* m_pkColor = nullptr;
    NiPoint2* m_pkTexture = nullptr;
    uint16_t m_usActiveVertices = 0;
    uint16_t m_usDataFlags = 0;
    uint16_t m_usDirtyFlags = 0;
    uint8_t m_ucKeepFlags = 0;
    uint8_t m_ucCompressFlags = 0;
    NiAdditionalGeometryDataPtr m_spAdditionalGeomData;
    RendererData* m_pkRendererData = nullptr;

private:
    // Which arrays were carved from m_pkGroup.
    static constexpr uint8_t GROUPED_VERTEX = 0x01;
    static constexpr uint8_t GROUPED_NORMAL = 0x02;
    static constexpr uint8_t GROUPED_COLOR = 0x04;
    static constexpr uint8_t GROUPED_TEXTURE = 0x08;

    static uint16_t DrawID();
    void FreeArray(void* array, uint8_t groupedBit);  // NiMemFree, or one group user back
    void FreeArrays();
    void* LoadArray(NifStream& stream, NiGeometryDataGroup* group, uint64_t bytes, uint8_t groupedBit);
    void QuickSortVertices(uint16_t* order, int low, int high, uint32_t mask) const;

    NiGeometryDataGroup* m_pkGroup = nullptr;         // the group our carved arrays came from
    NiGeometryDataGroup* m_pkPendingGroup = nullptr;  // named by the block being loaded
    uint8_t m_ucGroupedArrays = 0;
};

using NiGeometryDataPtr = NiPointer<NiGeometryData>;
