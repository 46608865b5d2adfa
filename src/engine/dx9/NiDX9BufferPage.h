#pragma once
// One vertex buffer of a shared pool, carved front to back into slices. The next free offset only
// moves back when the slice at the end of the used range goes; holes in the middle stay until the
// whole page is free, when the pool gives the buffer up.
//
// Pages and slices are recycled through NiDX9BufferFreeLists: a page taken from the free list keeps
// its old field values until NiDX9BufferPool resets them.

#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

class NiDX9BufferPool;
struct NiDX9BufferSlice;

class NiDX9BufferPage : public NiMemObject {
public:
    NiDX9BufferPool* m_pkPool = nullptr;
    uint32_t m_uiPoolIndex = 0;                // position in the pool's page list
    IDirect3DVertexBuffer9* m_pkVB = nullptr;  // counted
    uint32_t m_uiSize = 0;                     // bytes of the buffer
    DWORD m_uiFVF = 0;
    DWORD m_uiUsage = 0;
    D3DPOOL m_eMemoryPool = D3DPOOL_MANAGED;
    uint32_t m_uiNextOffset = 0;               // where the next slice starts
    uint32_t m_uiFreeAtEnd = 0;                // m_uiSize - m_uiNextOffset
    uint32_t m_uiTotalFree = 0;                // m_uiSize minus the slices' sizes
    std::vector<NiDX9BufferSlice*> m_kSlices;  // null where a slice was given back
    bool m_bInSortedList = false;
};
