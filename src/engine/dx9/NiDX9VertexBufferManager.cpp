/*
 * Makes, lays out and locks the vertex buffers behind geometry records. OpenStream0 takes a format
 * and a byte count, gets a slice from PrepareStream0, which reuses the old one or calls
 * CreateVertexBuffer, and locks it with LockVB. Callers write into one shared scratch block, which
 * UnlockVB copies into the buffer. The scratch block and the locked pointer and size are guarded
 * by m_kLock, held from a successful LockVB until UnlockVB on the same thread.
 */
#include "engine/dx9/NiDX9VertexBufferManager.h"

#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/main/geometry/NiGeometryData.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t kMaxFVFTextureSets = 8;  // D3DFVF_TEX8
}

NiDX9VertexBufferManager* NiDX9VertexBufferManager::Create(IDirect3DDevice9* device)
{
    auto* manager = new NiDX9VertexBufferManager;
    if (device) {
        device->AddRef();
        manager->m_pkDevice = device;
        D3DCAPS9 caps{};
        if (SUCCEEDED(device->GetDeviceCaps(&caps))) {
            manager->m_uiMaxTextureSets = caps.MaxTextureBlendStages;
        }
    }
    return manager;
}

NiDX9VertexBufferManager::~NiDX9VertexBufferManager()
{
    NiMemFree(m_pucScratch);
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
}

bool NiDX9VertexBufferManager::CreateVertexBuffer(NiDX9GeometryBufferData* record, uint32_t stream)
{
    NiDX9BufferGroup* group = record ? record->GetGroup() : nullptr;
    if (!group) {
        return false;
    }
    // The old slice goes back before the new one is requested, so a pointer to it must not be used
    // after this call, even when the allocation fails.
    group->FreeStream(record, stream);
    NiDX9BufferSlice* slice = group->AllocateStream(record, stream);
    if (!slice || !slice->m_pkVB) {
        return false;
    }
    if (stream < record->GetStreamCount()) {
        record->SetSlice(stream, slice);
    }
    return true;
}

void* NiDX9VertexBufferManager::LockVB(IDirect3DVertexBuffer9* buffer, uint32_t offset, uint32_t size, DWORD flags)
{
    if (!buffer) {
        return nullptr;
    }
    // The scratch copy needs a real byte count, so size 0 is resolved here: offset 400 in a
    // 1000-byte buffer gives 600. An offset at or past the end is refused.
    if (size == 0) {
        D3DVERTEXBUFFER_DESC desc;
        if (FAILED(buffer->GetDesc(&desc)) || desc.Size <= offset) {
            return nullptr;
        }
        size = desc.Size - offset;
    }
    void* locked = nullptr;
    if (FAILED(buffer->Lock(offset, size, &locked, flags)) || !locked) {
        return nullptr;
    }

    m_kLock.Lock();  // held until UnlockVB
    // The scratch block only grows. The new block is obtained before the old one is freed, so a
    // failed allocation leaves the old block and its capacity valid; nothing is carried over,
    // since its contents belong to an earlier lock.
    if (m_uiScratchCapacity < size) {
        uint8_t* grown = static_cast<uint8_t*>(NiMemAlloc(size));
        if (!grown) {
            m_kLock.Unlock();
            buffer->Unlock();
            return nullptr;
        }
        NiMemFree(m_pucScratch);
        m_pucScratch = grown;
        m_uiScratchCapacity = size;
    }
    m_pucLocked = static_cast<uint8_t*>(locked);
    m_uiLockedSize = size;
    if ((flags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) == 0) {
        std::memcpy(m_pucScratch, m_pucLocked, size);
    }
    return m_pucScratch;
}

bool NiDX9VertexBufferManager::UnlockVB(IDirect3DVertexBuffer9* buffer)
{
    // After a failed LockVB there is no locked pointer, and returning here avoids leaving a lock
    // that was not entered.
    if (!buffer || !m_pucLocked) {
        return false;
    }
    // The copy comes first: the buffer's memory is valid only until its Unlock, and once m_kLock
    // is left another thread may overwrite the scratch block.
    std::memcpy(m_pucLocked, m_pucScratch, m_uiLockedSize);
    m_pucLocked = nullptr;
    m_uiLockedSize = 0;
    m_kLock.Unlock();
    return SUCCEEDED(buffer->Unlock());
}

void NiDX9VertexBufferManager::CopyStrided(void* destination, const void* source, uint32_t destinationStride,
                                           uint32_t elementSize, uint32_t count)
{
    auto* dest = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    for (uint32_t i = 0; i < count; ++i) {
        // With 12-byte elements and a stride of 36, element 2 is read at byte 24 and written at
        // byte 72; the bytes between elements stay untouched.
        std::memcpy(dest + size_t(i) * destinationStride, from + size_t(i) * elementSize, elementSize);
    }
}

NiDX9VertexBufferManager::VertexLayout
NiDX9VertexBufferManager::CalculateFVF(const NiGeometryData* data, const NiSkinPartition::Partition* partition) const
{
    VertexLayout layout;
    // The stride grows with each element, so its value before the addition is that element's
    // offset. Bones, normals, colours and two texture sets give weights at 12, normals at 24,
    // colour at 36, coordinates at 40 and a stride of 56.
    layout.m_uiFVF = D3DFVF_XYZ;
    layout.m_uiStride = 12;
    if (partition && partition->m_usBones > 0) {
        // Assigned rather than added with OR, because the position types share one field of the
        // FVF and exclude each other.
        layout.m_uiFVF = D3DFVF_XYZB3;
        layout.m_uiWeightOffset = layout.m_uiStride;
        layout.m_uiStride += 12;
    }
    if (data && data->GetNormals()) {
        layout.m_uiFVF |= D3DFVF_NORMAL;
        layout.m_uiNormalOffset = layout.m_uiStride;
        layout.m_uiStride += 12;
    }
    if (data && data->GetColors()) {
        layout.m_uiFVF |= D3DFVF_DIFFUSE;
        layout.m_uiColorOffset = layout.m_uiStride;
        layout.m_uiStride += 4;
    }
    const uint32_t dataSets = data ? data->GetTextureSets() : 0;
    uint32_t sets = dataSets == 0 ? 1 : std::min(dataSets, m_uiMaxTextureSets);
    // An FVF can describe at most eight sets, whatever the device reports. Each set takes two
    // floats, hence 8 bytes.
    sets = std::min(sets, kMaxFVFTextureSets);
    layout.m_uiFVF |= sets << D3DFVF_TEXCOUNT_SHIFT;
    layout.m_uiTextureOffset = layout.m_uiStride;
    layout.m_uiTextureSets = sets;
    layout.m_uiStride += 8 * sets;
    return layout;
}

bool NiDX9VertexBufferManager::CanReuse(const NiDX9BufferSlice* slice, DWORD fvf, uint32_t bytes)
{
    if (!slice || !slice->m_pkVB || slice->m_uiSize < bytes) {
        return false;  // the slice's own range, not only the buffer, must hold the vertices
    }
    D3DVERTEXBUFFER_DESC desc;
    // The format must match exactly, but a larger size passes, so geometry that shrinks keeps its
    // buffer.
    return SUCCEEDED(slice->m_pkVB->GetDesc(&desc)) && desc.Format == D3DFMT_VERTEXDATA && desc.FVF == fvf &&
           desc.Size >= bytes;
}

NiDX9BufferSlice* NiDX9VertexBufferManager::PrepareStream0(NiDX9GeometryBufferData* record, NiDX9BufferSlice* existing,
                                                           DWORD fvf, uint32_t bytes, bool mayReuse, uint32_t& changes)
{
    NiDX9BufferSlice* slice = existing;
    if (!mayReuse || !CanReuse(slice, fvf, bytes)) {
        if (!CreateVertexBuffer(record, 0)) {
            return nullptr;
        }
        slice = record->GetSlice(0);
        // A new buffer holds none of the old vertices, so a partial change mask would leave gaps.
        changes = CHANGED_ALL;
    }
    if (slice->m_uiLockFlags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) {
        changes = CHANGED_ALL;  // the scratch is not read back: nothing old may show through
    }
    return slice;
}

uint8_t* NiDX9VertexBufferManager::OpenStream0(NiDX9GeometryBufferData* record, DWORD fvf, uint32_t bytes,
                                               bool mayReuse, uint32_t& changes, NiDX9BufferSlice*& slice,
                                               void* destination)
{
    // No lock is taken on this path, so there is nothing for UnlockVB to finish.
    if (destination) {
        return static_cast<uint8_t*>(destination);
    }
    slice = PrepareStream0(record, slice, fvf, bytes, mayReuse, changes);
    if (!slice) {
        return nullptr;
    }
    // Locks the slice's full size, which may exceed `bytes`. If the lock fails, the result is null
    // although `slice` already names the prepared slice.
    return static_cast<uint8_t*>(LockVB(slice->m_pkVB, slice->m_uiOffset, slice->m_uiSize, slice->m_uiLockFlags));
}
