#pragma once
// Makes, lists and destroys the renderer's buffer groups, and gives objects their geometry buffer
// records through them. One instance, made by the renderer's initialisation; it is the current one
// (GetCurrent) while it lives.
//
// TRAP: destroying the manager destroys its groups; every record must have been removed first
// (the renderer purges its objects' data before it goes).

#include "engine/dx9/NiDX9BufferFreeLists.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

class NiDX9BufferGroup;
class NiDX9VertexBufferManager;
class NiGeometryData;
class NiScreenTexture;
class NiSkinInstance;
class NiSkinPartition;

class NiDX9BufferGroupManager : public NiRefObject {
public:
    // Takes a reference to the device; `vertexBuffers` is the renderer's (not counted).
    static NiDX9BufferGroupManager* Create(IDirect3DDevice9* device, NiDX9VertexBufferManager* vertexBuffers);
    ~NiDX9BufferGroupManager() override;  // destroys every group, empties the free lists
    static NiDX9BufferGroupManager* GetCurrent();

    // --- the operations, in their fixed order ---
    // SHARED makes a new group; UNSHARED and DYNAMIC return the one instance (made on first use);
    // other kinds give null. The group joins the list.
    virtual NiDX9BufferGroup* CreateGroup(uint32_t kind);
    // False unless the group is empty; otherwise it leaves the list and is destroyed.
    virtual bool DestroyGroup(NiDX9BufferGroup* group);
    virtual bool IsGroupEmpty(const NiDX9BufferGroup* group) const;
    // False when the object already has a record; otherwise `group` makes one.
    virtual bool AddOther(NiDX9BufferGroup* group, NiScreenTexture* object);
    // With a skin instance and `partitions`: false when the first partition already has a record,
    // else `group` makes one for every partition. Otherwise: false when the data already has a
    // record, else `group` makes it.
    virtual bool EnsureGeometry(NiDX9BufferGroup* group, NiGeometryData* data, NiSkinInstance* skin, bool partitions);
    // The record's group removes it; a group left empty releases its buffers.
    virtual void RemoveOther(NiScreenTexture* object);
    // The data's record and, with a skin instance, every partition's record.
    virtual void RemoveGeometry(NiGeometryData* data, NiSkinInstance* skin);

    // Every partition's record of a skin partition.
    void RemoveSkinPartition(NiSkinPartition* partition);
    // Whether the device blends with four or more vertex matrices (the renderer's CAPS_HARDWARESKINNING).
    void SetHardwareSkinning(bool hardware) { m_bHardwareSkinning = hardware; }
    bool GetHardwareSkinning() const { return m_bHardwareSkinning; }

    uint32_t GetGroupCount() const { return static_cast<uint32_t>(m_kGroups.size()); }
    NiDX9BufferGroup* GetGroup(uint32_t index) const { return m_kGroups[index]; }
    NiDX9VertexBufferManager* GetVertexBufferManager() const { return m_pkVertexBuffers; }
    const NiDX9BufferFreeLists& GetFreeLists() const { return m_kFreeLists; }

private:
    NiDX9BufferGroupManager() = default;
    void ReleaseIfEmpty(NiDX9BufferGroup* group);

    static NiDX9BufferGroupManager* ms_pkCurrent;

    NiDX9BufferFreeLists m_kFreeLists;  // outlives the groups (declared first)
    std::vector<NiDX9BufferGroup*> m_kGroups;
    IDirect3DDevice9* m_pkDevice = nullptr;  // counted
    NiDX9VertexBufferManager* m_pkVertexBuffers = nullptr;
    NiDX9BufferGroup* m_pkUnshared = nullptr;
    NiDX9BufferGroup* m_pkDynamic = nullptr;
    bool m_bHardwareSkinning = false;
};

using NiDX9BufferGroupManagerPtr = NiPointer<NiDX9BufferGroupManager>;
