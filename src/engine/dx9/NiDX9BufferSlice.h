#pragma once
// A part of a vertex buffer handed to one stream of one geometry buffer record: the buffer, the
// byte range and the flags to lock it with. Buffer groups hand slices out (AllocateStream) and take
// them back (FreeStream); the packers lock exactly the slice's range.
//
// Who holds the buffer's reference depends on the group: a shared group's page, the unshared
// group's slice itself, a dynamic group's ring. A slice never outlives its group.

#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9BufferPage;

struct NiDX9BufferSlice : public NiMemObject {
    IDirect3DVertexBuffer9* m_pkVB = nullptr;  // see the header comment for who counts it
    uint32_t m_uiOffset = 0;                   // bytes from the start of the buffer
    uint32_t m_uiSize = 0;                     // bytes
    DWORD m_uiLockFlags = 0;                   // 0, D3DLOCK_DISCARD or D3DLOCK_NOOVERWRITE
    NiDX9BufferPage* m_pkPage = nullptr;       // shared groups: the page the range lies in
    uint32_t m_uiPageIndex = 0;                // shared groups: position in the page's slice list

    void Clear() { *this = NiDX9BufferSlice(); }
};
