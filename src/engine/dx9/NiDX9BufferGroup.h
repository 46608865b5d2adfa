#pragma once
// Where the vertex memory of a geometry buffer record comes from. A group makes the records of the
// objects given to it, counts them, and hands each record's streams their slices:
//   NiDX9SharedBufferGroup    many geometries per 64 KB vertex buffer, one pool per vertex format;
//   NiDX9UnsharedBufferGroup  one vertex buffer per stream (one instance in the program);
//   NiDX9DynamicBufferGroup   write-discard rings for geometry that changes every frame (one instance).
// Groups are made and destroyed by NiDX9BufferGroupManager.
//
// Threads: records are made and dropped on the character loader's threads too, so the member count
// changes atomically; slices, pools, pages and rings are the drawing thread's alone (a record made
// on a loader thread gets its streams when it is first packed).

#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <atomic>
#include <cstdint>

class NiDX9GeometryBufferData;
class NiGeometryData;
class NiScreenTexture;
class NiSkinInstance;
struct NiDX9BufferSlice;

class NiDX9BufferGroup : public NiMemObject {
public:
    // Kinds of NiDX9BufferGroupManager::CreateGroup.
    enum Kind : uint32_t {
        SHARED = 0,
        UNSHARED = 1,
        DYNAMIC = 2,
    };
    // Vertex-format keys: the FVF code, or the stride with KEY_STRIDE for declaration-driven records;
    // KEY_SOFTWARE_VP added for software vertex processing.
    static constexpr uint32_t KEY_STRIDE = 0x80000000;
    static constexpr uint32_t KEY_SOFTWARE_VP = 0x40000000;
    // Content flags of the records made by AddOther: colours and one texture set.
    static constexpr uint32_t OTHER_FLAGS = 0x1400000;

    // --- the operations, in their fixed order ---
    // Drops the group's vertex buffers: when it has no members, and before a device reset.
    virtual void ReleaseBuffers() = 0;
    // Makes the record of a screen texture (OTHER_FLAGS) and hangs it on the object.
    virtual NiDX9GeometryBufferData* AddOther(NiScreenTexture* object);
    // Makes the record of `partition` when one is given, else of `data`, with content flags from
    // `data`, and hangs it on its owner. `skin` is not read here.
    virtual NiDX9GeometryBufferData* AddGeometry(NiGeometryData* data, NiSkinInstance* skin,
                                                 NiSkinPartition::Partition* partition);
    // Each removes the owner's record when it is one of this group's, and clears the owner's pointer.
    virtual void RemoveOther(NiScreenTexture* object);
    virtual void RemovePartition(NiSkinPartition::Partition* partition);
    virtual void RemoveGeometry(NiGeometryData* data);
    // Memory for `stream` of `record` (stride x vertex count bytes, both set on the record first);
    // sets the record's base vertex index. Null when no vertex buffer could be made.
    virtual NiDX9BufferSlice* AllocateStream(NiDX9GeometryBufferData* record, uint32_t stream) = 0;
    // Gives back the slice of `stream` and clears the record's entry.
    virtual void FreeStream(NiDX9GeometryBufferData* record, uint32_t stream) = 0;
    virtual bool IsDynamic() const { return false; }
    virtual ~NiDX9BufferGroup();  // releases the device; the records must be gone already

    int32_t GetMemberCount() const { return m_iMembers.load(); }
    // The texture sets a record may use (the device's texture blend stages).
    uint32_t GetMaxTextureSets() const { return m_uiMaxTextureSets; }

    // The vertex-format key of `stream` of `record`.
    static uint32_t VertexFormatKey(const NiDX9GeometryBufferData& record, uint32_t stream);
    // The FVF a buffer for `key` is made with: 0 for declaration-driven keys.
    static DWORD BufferFVF(uint32_t key);
    // The bytes `stream` of `record` takes (stride times vertices); 0 for no record, no such stream,
    // nothing to hold or more than a buffer can (over 4 GiB).
    static uint32_t StreamBytes(const NiDX9GeometryBufferData* record, uint32_t stream);

protected:
    explicit NiDX9BufferGroup(IDirect3DDevice9* device);
    NiDX9BufferGroup(const NiDX9BufferGroup&) = delete;
    NiDX9BufferGroup& operator=(const NiDX9BufferGroup&) = delete;

    // A new record of this group with every field zero, `flags` and `type`; the count rises.
    NiDX9GeometryBufferData* MakeRecord(uint32_t flags, D3DPRIMITIVETYPE type);
    // The count falls, every stream is given back, the index buffer released, the record deleted.
    virtual void DestroyRecord(NiDX9GeometryBufferData* record);
    // The content flags of a record for `data`.
    uint32_t ContentFlags(const NiGeometryData* data) const;

    IDirect3DDevice9* m_pkDevice;  // counted

private:
    std::atomic<int32_t> m_iMembers{0};
    uint32_t m_uiMaxTextureSets = 0;
};
