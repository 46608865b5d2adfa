#pragma once
// A write-discard vertex buffer of the dynamic group (D3DPOOL_DEFAULT): requests are laid one after
// the other and locked without overwriting what the GPU may still read; when the rest does not fit,
// the ring starts again at 0 and the lock discards the buffer. Used from the drawing thread only.

#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <cstdint>

struct NiDX9BufferSlice;

class NiDX9BufferRing : public NiMemObject {
public:
    static constexpr uint32_t INITIAL_SIZE = 2048;

    NiDX9BufferRing(IDirect3DDevice9* device, DWORD fvf, bool softwareVP);
    ~NiDX9BufferRing();  // releases the buffer
    NiDX9BufferRing(const NiDX9BufferRing&) = delete;
    NiDX9BufferRing& operator=(const NiDX9BufferRing&) = delete;

    // Fills `slice` with the next `bytes` bytes (more than 0): from offset 0 with D3DLOCK_DISCARD
    // when `freshStart`, when the rest is too short or at offset 0, else after the last request with
    // D3DLOCK_NOOVERWRITE. A ring smaller than the request first grows to it (rounded up to a
    // multiple of 16, plus 16 when it was not one). False, the slice untouched, when no buffer can
    // be made.
    bool Allocate(uint32_t bytes, bool freshStart, NiDX9BufferSlice& slice);
    void ReleaseBuffer();  // before a device reset; the next request makes a new buffer

    uint32_t GetSize() const { return m_uiSize; }
    uint32_t GetUsed() const { return m_uiUsed; }
    IDirect3DVertexBuffer9* GetBuffer() const { return m_pkVB; }

private:
    uint32_t m_uiSize = INITIAL_SIZE;
    DWORD m_uiFVF;
    IDirect3DDevice9* m_pkDevice;              // counted
    IDirect3DVertexBuffer9* m_pkVB = nullptr;  // counted
    uint32_t m_uiUsed = 0;                     // bytes handed out since the last discard
    DWORD m_uiUsage;
};
