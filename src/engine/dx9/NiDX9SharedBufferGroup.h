#pragma once
// A buffer group that packs many geometries into shared 64 KB managed vertex buffers: one pool of
// pages per vertex-format key, each record stream a slice of a page. A record with several streams
// gets a fresh page for each stream. The renderer may make several shared groups.

#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/system/NiTMapBase.h"

class NiDX9BufferPool;
struct NiDX9BufferFreeLists;

class NiDX9SharedBufferGroup : public NiDX9BufferGroup {
public:
    NiDX9SharedBufferGroup(IDirect3DDevice9* device, NiDX9BufferFreeLists& freeLists);
    ~NiDX9SharedBufferGroup() override;  // destroys the pools

    void ReleaseBuffers() override;  // destroys every pool with its pages
    NiDX9BufferSlice* AllocateStream(NiDX9GeometryBufferData* record, uint32_t stream) override;
    void FreeStream(NiDX9GeometryBufferData* record, uint32_t stream) override;

    // The pool of a vertex-format key, or null (tests and diagnostics).
    NiDX9BufferPool* FindPool(uint32_t key) const;

private:
    NiDX9BufferFreeLists& m_rkFreeLists;
    NiTPointerMap<uint32_t, NiDX9BufferPool*> m_kPools{37};
};
