/*
 * Keeps a map from vertex-format keys to the pools it owns, takes each stream's slice from the
 * matching pool, made when its key is first needed, and gives the slice back through its page.
 */
#include "engine/dx9/NiDX9SharedBufferGroup.h"

#include "engine/dx9/NiDX9BufferPage.h"
#include "engine/dx9/NiDX9BufferPool.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"

NiDX9SharedBufferGroup::NiDX9SharedBufferGroup(IDirect3DDevice9* device, NiDX9BufferFreeLists& freeLists)
    : NiDX9BufferGroup(device), m_rkFreeLists(freeLists)
{
}

NiDX9SharedBufferGroup::~NiDX9SharedBufferGroup()
{
    ReleaseBuffers();
}

void NiDX9SharedBufferGroup::ReleaseBuffers()
{
    if (m_kPools.IsEmpty()) {
        return;  // also keeps the map untouched when loader threads empty the group
    }
    NiTMapIterator position = m_kPools.GetFirstPos();
    while (position) {
        uint32_t key = 0;
        NiDX9BufferPool* pool = nullptr;
        m_kPools.GetNext(position, key, pool);
        // GetNext has already moved on, so the map's entry may hold the dead pointer until
        // RemoveAll clears it below.
        delete pool;
    }
    m_kPools.RemoveAll();
}

NiDX9BufferPool* NiDX9SharedBufferGroup::FindPool(uint32_t key) const
{
    NiDX9BufferPool* pool = nullptr;
    return m_kPools.Lookup(key, pool) ? pool : nullptr;
}

NiDX9BufferSlice* NiDX9SharedBufferGroup::AllocateStream(NiDX9GeometryBufferData* record, uint32_t stream)
{
    const uint32_t bytes = StreamBytes(record, stream);
    if (bytes == 0) {
        return nullptr;
    }
    const uint32_t stride = record->GetStride(stream);
    const uint32_t key = VertexFormatKey(*record, stream);
    NiDX9BufferPool* pool = FindPool(key);
    if (!pool) {
        pool = new NiDX9BufferPool(m_pkDevice, BufferFVF(key),
                                   record->GetSoftwareVP() ? NiDX9BufferPool::SOFTWARE_VP : 0, m_rkFreeLists);
        // The pool enters the map before a slice is asked for, so it stays owned and reusable even
        // if the allocation fails.
        m_kPools.SetAt(key, pool);
    }
    NiDX9BufferSlice* slice = pool->AllocateSlice(bytes, record->GetStreamCount() > 1);
    if (slice) {
        // The base index counts vertices, not bytes: a slice at byte 640 with a stride of 32
        // starts at vertex 20.
        record->SetBaseVertexIndex(slice->m_uiOffset / stride);
    }
    return slice;
}

void NiDX9SharedBufferGroup::FreeStream(NiDX9GeometryBufferData* record, uint32_t stream)
{
    NiDX9BufferSlice* slice = record ? record->GetSlice(stream) : nullptr;
    if (!slice) {
        return;
    }
    // The record lets go first, so it never points to a slice that the pool has taken back.
    record->SetSlice(stream, nullptr);
    if (slice->m_pkPage && slice->m_pkPage->m_pkPool) {
        slice->m_pkPage->m_pkPool->FreeSlice(slice);
    }
}
