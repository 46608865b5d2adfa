#pragma once
// Makes the renderer's 16-bit index buffers: copies a geometry's index list into a buffer (reusing
// the geometry's buffer while it fits) and keeps two temporary buffers that draw points as quads and
// line strips with per-segment visibility as line lists. Both temporary buffers only grow. Used
// from the drawing thread only; no lock.
//
// Callers pass D3DPOOL_MANAGED with usage 0, or D3DUSAGE_SOFTWAREPROCESSING for software vertex
// processing; a buffer is reused only for the same usage and pool.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9IndexBufferManager : public NiRefObject {
public:
    static NiDX9IndexBufferManager* Create(IDirect3DDevice9* device);  // takes a device reference
    ~NiDX9IndexBufferManager() override;  // unbinds the indices, releases both temporaries and the device

    // A new index buffer (the caller owns the reference), or null; `desc`, when given, is filled.
    IDirect3DIndexBuffer9* CreateIndexBuffer(uint32_t length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                             D3DINDEXBUFFER_DESC* desc = nullptr);
    // Copies `count` indices into `existing` when it matches `capacity` indices, else into a new
    // buffer of capacity x 2 bytes (`bytes` gets its size; not written on reuse). A new buffer is the
    // caller's reference; a non-matching `existing` is left to the caller. A count of 0 locks
    // nothing. Null on failure (a buffer made here is released then).
    IDirect3DIndexBuffer9* PackBuffer(const uint16_t* indices, uint32_t count, uint32_t capacity,
                                      IDirect3DIndexBuffer9* existing, uint32_t& bytes, D3DPOOL pool, DWORD usage);
    // The temporary point buffer for `points` points (indices 4k, 4k+1, 4k+2, 4k, 4k+2, 4k+3 for
    // point k). A buffer big enough is returned unchanged unless `regenerate`. The manager keeps the
    // reference.
    IDirect3DIndexBuffer9* ResizeTempPointConnectivity(uint32_t points, bool regenerate, DWORD usage, D3DPOOL pool);
    // The temporary line buffer filled for a strip of `vertices` vertices: pair (i, i+1) for every
    // non-zero flag i below the last vertex, and the closing pair (last, 0) when the last flag is set.
    // `indexCount` gets the number of indices written. The manager keeps the reference.
    IDirect3DIndexBuffer9* ResizeTempLineConnectivity(uint32_t vertices, const uint8_t* flags, uint32_t& indexCount,
                                                      DWORD usage, D3DPOOL pool);
    // Before a device reset: both temporary buffers go (their sizes stay).
    void PurgeTemporaries();

    uint32_t GetTempPointBufferSize() const { return m_uiTempPointSize; }
    uint32_t GetTempLineBufferSize() const { return m_uiTempLineSize; }

private:
    NiDX9IndexBufferManager() = default;
    // A 16-bit index buffer of at least `bytes` bytes with this usage and pool.
    static bool Matches(IDirect3DIndexBuffer9* buffer, uint32_t bytes, DWORD usage, D3DPOOL pool);
    static void Release(IDirect3DIndexBuffer9*& buffer);

    IDirect3DDevice9* m_pkDevice = nullptr;           // counted
    IDirect3DIndexBuffer9* m_pkTempPoints = nullptr;  // counted
    uint32_t m_uiTempPointSize = 0;
    IDirect3DIndexBuffer9* m_pkTempLines = nullptr;  // counted
    uint32_t m_uiTempLineSize = 0;
};

using NiDX9IndexBufferManagerPtr = NiPointer<NiDX9IndexBufferManager>;
