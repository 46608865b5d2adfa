#pragma once
// A buffer group that gives every record stream a managed vertex buffer of its own. One instance in
// the program (NiDX9BufferGroupManager::CreateGroup(UNSHARED)).

#include "engine/dx9/NiDX9BufferGroup.h"

struct NiDX9BufferFreeLists;

class NiDX9UnsharedBufferGroup : public NiDX9BufferGroup {
public:
    NiDX9UnsharedBufferGroup(IDirect3DDevice9* device, NiDX9BufferFreeLists& freeLists);

    void ReleaseBuffers() override {}  // every buffer belongs to a live record
    // A buffer of exactly stride x vertex count bytes; the slice holds its reference.
    NiDX9BufferSlice* AllocateStream(NiDX9GeometryBufferData* record, uint32_t stream) override;
    void FreeStream(NiDX9GeometryBufferData* record, uint32_t stream) override;  // releases the buffer

private:
    NiDX9BufferFreeLists& m_rkFreeLists;
};
