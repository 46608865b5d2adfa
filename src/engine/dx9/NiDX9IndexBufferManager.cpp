/*
 * Supplies index buffers for drawing, refilling an old buffer when its format, usage, pool and
 * size allow it and making a new one otherwise. Packing and the two resize methods share the same
 * steps: test the old buffer, create if needed, lock, write, unlock. A packed buffer belongs to
 * the caller, whereas the point and line buffers stay in members that a later request may release
 * or overwrite. Without a device these requests return null.
 */
#include "engine/dx9/NiDX9IndexBufferManager.h"

#include <cstring>

NiDX9IndexBufferManager* NiDX9IndexBufferManager::Create(IDirect3DDevice9* device)
{
    auto* manager = new NiDX9IndexBufferManager;
    if (device) {
        device->AddRef();
        manager->m_pkDevice = device;
    }
    return manager;
}

NiDX9IndexBufferManager::~NiDX9IndexBufferManager()
{
    // The device holds its own reference to the bound index buffer, so unbinding comes first; the
    // device itself is released last because the calls above still need it.
    if (m_pkDevice) {
        m_pkDevice->SetIndices(nullptr);
    }
    PurgeTemporaries();
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
}

void NiDX9IndexBufferManager::Release(IDirect3DIndexBuffer9*& buffer)
{
    if (buffer) {
        buffer->Release();
        buffer = nullptr;
    }
}

bool NiDX9IndexBufferManager::Matches(IDirect3DIndexBuffer9* buffer, uint32_t bytes, DWORD usage, D3DPOOL pool)
{
    D3DINDEXBUFFER_DESC desc;
    // Usage and pool must be equal, but the size may be larger: a request for 600 bytes accepts an
    // 800-byte buffer. A null buffer never matches, which sends callers to creation.
    return buffer && SUCCEEDED(buffer->GetDesc(&desc)) && desc.Format == D3DFMT_INDEX16 &&
           desc.Type == D3DRTYPE_INDEXBUFFER && desc.Usage == usage && desc.Pool == pool && desc.Size >= bytes;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::CreateIndexBuffer(uint32_t length, DWORD usage, D3DFORMAT format,
                                                                  D3DPOOL pool, D3DINDEXBUFFER_DESC* desc)
{
    IDirect3DIndexBuffer9* buffer = nullptr;
    if (!m_pkDevice || FAILED(m_pkDevice->CreateIndexBuffer(length, usage, format, pool, &buffer, nullptr)) ||
        !buffer) {
        return nullptr;  // "NiDX9IndexBufferManager::CreateIndexBuffer FAILED"
    }
    if (desc) {
        buffer->GetDesc(desc);
    }
    return buffer;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::PackBuffer(const uint16_t* indices, uint32_t count, uint32_t capacity,
                                                           IDirect3DIndexBuffer9* existing, uint32_t& bytes,
                                                           D3DPOOL pool, DWORD usage)
{
    if (!m_pkDevice || !indices) {
        return nullptr;
    }
    // Two bytes per index, so a capacity of 300 needs 600 bytes. The capacity sizes the buffer
    // while count sizes the copy, so count must not exceed capacity.
    const uint32_t needed = capacity * 2;
    IDirect3DIndexBuffer9* buffer = existing;
    bool created = false;
    if (!Matches(existing, needed, usage, pool)) {
        buffer = CreateIndexBuffer(needed, usage, D3DFMT_INDEX16, pool);
        if (!buffer) {
            return nullptr;  // "NiDX9IndexBufferManager::PackBuffer> Failed to create index buffer"
        }
        created = true;
        bytes = needed;
    }
    const uint32_t copied = count * 2;
    // A lock size of 0 means the whole buffer to Direct3D, so an empty copy has to leave before
    // the lock.
    if (copied == 0) {
        return buffer;
    }
    void* locked = nullptr;
    if (FAILED(buffer->Lock(0, copied, &locked, 0)) || !locked) {
        // "NiDX9IndexBufferManager::PackBuffer> Failed to lock index buffer"
        buffer->Unlock();
        // Only a buffer made in this call is released; an existing one is still the caller's.
        if (created) {
            buffer->Release();
        }
        return nullptr;
    }
    std::memcpy(locked, indices, copied);
    buffer->Unlock();
    return buffer;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::ResizeTempPointConnectivity(uint32_t points, bool regenerate,
                                                                            DWORD usage, D3DPOOL pool)
{
    if (!m_pkDevice || points == 0) {
        return nullptr;
    }
    // Six 2-byte indices per point, two triangles to a quad.
    const uint32_t bytes = points * 12;
    IDirect3DIndexBuffer9* buffer = m_pkTempPoints;
    if (Matches(buffer, bytes, usage, pool)) {
        if (!regenerate) {
            return buffer;  // already holds the pattern for at least as many points
        }
    } else {
        // Released and nulled before creation, so a failure leaves no stale pointer and the next
        // call starts afresh.
        Release(m_pkTempPoints);
        buffer = CreateIndexBuffer(bytes, usage, D3DFMT_INDEX16, pool);
        if (!buffer) {
            return nullptr;  // "...ResizeTempPointConnectivity> Failed to create index buffer"
        }
    }
    void* locked = nullptr;
    if (FAILED(buffer->Lock(0, bytes, &locked, 0)) || !locked) {
        buffer->Unlock();
        buffer->Release();
        m_pkTempPoints = nullptr;
        return nullptr;
    }
    auto* out = static_cast<uint16_t*>(locked);
    for (uint32_t point = 0; point < points; ++point) {
        // Point 2 has base 8 and gets 8, 9, 10, 8, 10, 11. Point 16383 ends at 65535, the last
        // value a 16-bit index holds.
        const auto base = static_cast<uint16_t>(4 * point);
        const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                  base, uint16_t(base + 2), uint16_t(base + 3)};
        std::memcpy(out + 6 * size_t(point), quad, sizeof quad);
    }
    buffer->Unlock();
    m_pkTempPoints = buffer;
    m_uiTempPointSize = bytes;
    return buffer;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::ResizeTempLineConnectivity(uint32_t vertices, const uint8_t* flags,
                                                                           uint32_t& indexCount, DWORD usage,
                                                                           D3DPOOL pool)
{
    if (!m_pkDevice || vertices == 0 || !flags) {
        return nullptr;
    }
    // Room for one 4-byte pair per vertex, closing pair included, plus 4 bytes: 4 vertices give 20
    // bytes, of which at most 16 are filled.
    const uint32_t bytes = vertices * 4 + 4;
    IDirect3DIndexBuffer9* buffer = m_pkTempLines;
    if (!Matches(buffer, bytes, usage, pool)) {
        Release(m_pkTempLines);
        buffer = CreateIndexBuffer(bytes, usage, D3DFMT_INDEX16, pool);
        if (!buffer) {
            return nullptr;  // "...ResizeTempLineConnectivity> Failed to create index buffer"
        }
    }
    // The flags can differ from call to call, so even a reused buffer is filled again. On the
    // earlier null returns indexCount is not written.
    indexCount = 0;
    void* locked = nullptr;
    if (FAILED(buffer->Lock(0, bytes, &locked, 0)) || !locked) {
        buffer->Unlock();
        buffer->Release();
        m_pkTempLines = nullptr;
        return nullptr;
    }
    auto* out = static_cast<uint16_t*>(locked);
    for (uint32_t i = 0; i + 1 < vertices; ++i) {
        if (flags[i]) {
            out[indexCount++] = static_cast<uint16_t>(i);
            out[indexCount++] = static_cast<uint16_t>(i + 1);
        }
    }
    // With 4 vertices and flags 1, 0, 1, 1 the loop writes 0, 1, 2, 3 and this step adds 3, 0, so
    // indexCount ends at 6.
    if (flags[vertices - 1]) {
        out[indexCount++] = static_cast<uint16_t>(vertices - 1);
        out[indexCount++] = 0;
    }
    buffer->Unlock();
    m_pkTempLines = buffer;
    m_uiTempLineSize = bytes;
    return buffer;
}

void NiDX9IndexBufferManager::PurgeTemporaries()
{
    // The nulled members fail the match test, so the next resize call creates and fills new
    // buffers.
    Release(m_pkTempPoints);
    Release(m_pkTempLines);
}
