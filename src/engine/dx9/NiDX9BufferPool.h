#pragma once
// The pages of one vertex format in a shared buffer group. A request takes the first page (fewest
// free bytes at the end first) that still has room at its end, or a new page of at least the page
// size. Used from the drawing thread only.

#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

class NiDX9BufferPage;
struct NiDX9BufferFreeLists;
struct NiDX9BufferSlice;

class NiDX9BufferPool : public NiMemObject {
public:
    static constexpr uint32_t PAGE_SIZE = 65536;
    static constexpr uint32_t SORT_THRESHOLD = 128;  // pages with fewer free bytes at the end leave the sorted list
    // Flags.
    static constexpr uint32_t SOFTWARE_VP = 0x80000000;      // buffers for software vertex processing
    static constexpr uint32_t EXACT_PAGE_SIZE = 0x10000000;  // new pages are exactly the request

    // `fvf` is the format new buffers are made with (0 for declaration-driven geometry).
    NiDX9BufferPool(IDirect3DDevice9* device, DWORD fvf, uint32_t flags, NiDX9BufferFreeLists& freeLists);
    ~NiDX9BufferPool();  // releases every page's buffer; the pool's slices must be back already
    NiDX9BufferPool(const NiDX9BufferPool&) = delete;
    NiDX9BufferPool& operator=(const NiDX9BufferPool&) = delete;

    // A slice of `bytes` bytes (more than 0), from a fresh page when `newPage`; null when a new
    // vertex buffer cannot be made.
    NiDX9BufferSlice* AllocateSlice(uint32_t bytes, bool newPage);
    // Gives a slice of this pool back; the page's buffer goes when its last slice does.
    void FreeSlice(NiDX9BufferSlice* slice);

    DWORD GetUsage() const { return m_uiUsage; }
    uint32_t GetPageCount() const { return static_cast<uint32_t>(m_kPages.size()); }
    const NiDX9BufferPage* GetPage(uint32_t index) const { return m_kPages[index]; }

private:
    NiDX9BufferPage* MakePage(uint32_t bytes);
    void ReleasePage(NiDX9BufferPage* page);
    void Unsort(NiDX9BufferPage* page);
    void Sort(NiDX9BufferPage* page);  // back into the sorted list when it has room enough

    DWORD m_uiFVF;
    uint32_t m_uiFlags;
    uint32_t m_uiPageSize = PAGE_SIZE;
    IDirect3DDevice9* m_pkDevice;  // counted
    DWORD m_uiUsage;
    D3DPOOL m_eMemoryPool = D3DPOOL_MANAGED;
    NiDX9BufferFreeLists& m_rkFreeLists;
    std::vector<NiDX9BufferPage*> m_kPages;
    std::vector<NiDX9BufferPage*> m_kSorted;  // ascending free bytes at the end
};
