/*
 * Gives a record stream its own managed vertex buffer, wrapped in a slice from the shared free
 * lists. AllocateStream only returns the slice; storing it in the record is the caller's job, and
 * FreeStream finds it there again to release the buffer and recycle the slice.
 */
#include "engine/dx9/NiDX9UnsharedBufferGroup.h"

#include "engine/dx9/NiDX9BufferFreeLists.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"

NiDX9UnsharedBufferGroup::NiDX9UnsharedBufferGroup(IDirect3DDevice9* device, NiDX9BufferFreeLists& freeLists)
    : NiDX9BufferGroup(device), m_rkFreeLists(freeLists)
{
}

NiDX9BufferSlice* NiDX9UnsharedBufferGroup::AllocateStream(NiDX9GeometryBufferData* record, uint32_t stream)
{
    if (!record || !m_pkDevice || stream >= record->GetStreamCount()) {
        return nullptr;
    }
    // Multiplied in 64 bits so that an oversized product is refused: 4294967296 bytes would
    // otherwise wrap to 0.
    const uint64_t bytes = uint64_t(record->GetStride(stream)) * record->GetVertexCount();
    if (bytes == 0 || bytes > UINT32_MAX) {
        return nullptr;
    }
    const DWORD usage = record->GetSoftwareVP() ? D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING : D3DUSAGE_WRITEONLY;
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(m_pkDevice->CreateVertexBuffer(static_cast<UINT>(bytes), usage, record->GetFVF(), D3DPOOL_MANAGED,
                                              &buffer, nullptr)) ||
        !buffer) {
        return nullptr;
    }
    NiDX9BufferSlice* slice = m_rkFreeLists.TakeSlice();
    slice->m_pkVB = buffer;
    slice->m_uiSize = static_cast<uint32_t>(bytes);
    // The buffer holds this stream alone, so its vertices start at index 0.
    record->SetBaseVertexIndex(0);
    return slice;
}

void NiDX9UnsharedBufferGroup::FreeStream(NiDX9GeometryBufferData* record, uint32_t stream)
{
    NiDX9BufferSlice* slice = record ? record->GetSlice(stream) : nullptr;
    if (!slice) {
        return;
    }
    // Cleared first, so the record never points at a slice that is back on the free list.
    record->SetSlice(stream, nullptr);
    if (slice->m_pkVB) {
        slice->m_pkVB->Release();
    }
    m_rkFreeLists.m_kSlices.ReleaseObject(slice);
}
