/*
 * Hands out byte ranges of vertex buffers and takes them back. AllocateSlice picks a page from the
 * sorted list, or has MakePage create one, and cuts the slice at the page's next offset; FreeSlice
 * undoes this and releases the page once all its bytes are free. Every page is in the page list,
 * but only those with enough room at the end are in the sorted list. A page must leave that list
 * and re-enter it whenever its free space changes, since the searches rely on ascending order.
 */
#include "engine/dx9/NiDX9BufferPool.h"

#include "engine/dx9/NiDX9BufferFreeLists.h"

#include <algorithm>

NiDX9BufferPool::NiDX9BufferPool(IDirect3DDevice9* device, DWORD fvf, uint32_t flags, NiDX9BufferFreeLists& freeLists)
    : m_uiFVF(fvf), m_uiFlags(flags), m_pkDevice(device),
      m_uiUsage((flags & SOFTWARE_VP) ? D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING : D3DUSAGE_WRITEONLY),
      m_rkFreeLists(freeLists)
{
    if (m_pkDevice) {
        m_pkDevice->AddRef();
    }
}

NiDX9BufferPool::~NiDX9BufferPool()
{
    while (!m_kPages.empty()) {
        ReleasePage(m_kPages.back());
    }
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
}

NiDX9BufferSlice* NiDX9BufferPool::AllocateSlice(uint32_t bytes, bool newPage)
{
    if (bytes == 0) {
        return nullptr;
    }
    NiDX9BufferPage* page = nullptr;
    if (!newPage) {
        // With ascending order the first fit is also the tightest: for 900 bytes and pages with
        // 200, 1000 and 5000 free, the 1000 page is taken.
        auto fits = std::find_if(m_kSorted.begin(), m_kSorted.end(), [bytes](const NiDX9BufferPage* candidate) {
            return candidate->m_uiFreeAtEnd >= bytes;
        });
        if (fits != m_kSorted.end()) {
            page = *fits;
            Unsort(page);
        }
    }
    if (!page) {
        // A request above the page size gets a page of its own: 100000 bytes make a 100000-byte
        // buffer, which is full at once and stays out of the sorted list.
        page = MakePage((m_uiFlags & EXACT_PAGE_SIZE) ? bytes : std::max(bytes, m_uiPageSize));
        if (!page) {
            return nullptr;
        }
    }

    NiDX9BufferSlice* slice = m_rkFreeLists.TakeSlice();
    slice->m_pkVB = page->m_pkVB;
    slice->m_uiOffset = page->m_uiNextOffset;
    slice->m_uiSize = bytes;
    slice->m_pkPage = page;
    page->m_uiNextOffset += bytes;
    page->m_uiFreeAtEnd -= bytes;
    page->m_uiTotalFree -= bytes;
    // Only the table entry is reused here, not the freed bytes, so entries need not be in offset
    // order.
    auto hole = std::find(page->m_kSlices.begin(), page->m_kSlices.end(), nullptr);
    if (hole != page->m_kSlices.end()) {
        *hole = slice;
    } else {
        hole = page->m_kSlices.insert(page->m_kSlices.end(), slice);
    }
    slice->m_uiPageIndex = static_cast<uint32_t>(hole - page->m_kSlices.begin());
    Sort(page);
    return slice;
}

void NiDX9BufferPool::FreeSlice(NiDX9BufferSlice* slice)
{
    NiDX9BufferPage* page = slice ? slice->m_pkPage : nullptr;
    // The table must still name this very slice at its index; otherwise the call does nothing.
    if (!page || page->m_pkPool != this || slice->m_uiPageIndex >= page->m_kSlices.size() ||
        page->m_kSlices[slice->m_uiPageIndex] != slice) {
        return;
    }
    page->m_kSlices[slice->m_uiPageIndex] = nullptr;
    // Only trailing nulls are cut, so the indices held by the remaining slices stay valid.
    while (!page->m_kSlices.empty() && page->m_kSlices.back() == nullptr) {
        page->m_kSlices.pop_back();
    }
    // Take slices at 0-1000, 1000-3000 and 3000-4000. Freeing the middle one only raises the total
    // free bytes; freeing the last one then moves the next offset from 4000 to 1000, which wins
    // back the hole too.
    if (slice->m_uiOffset + slice->m_uiSize == page->m_uiNextOffset) {
        // The used range ends at the highest slice still there.
        uint32_t end = 0;
        for (const NiDX9BufferSlice* remaining : page->m_kSlices) {
            if (remaining) {
                end = std::max(end, remaining->m_uiOffset + remaining->m_uiSize);
            }
        }
        page->m_uiNextOffset = end;
        page->m_uiFreeAtEnd = page->m_uiSize - end;
    }
    page->m_uiTotalFree += slice->m_uiSize;
    m_rkFreeLists.m_kSlices.ReleaseObject(slice);

    // The free space may have changed while the page was listed; Unsort searches by pointer, so
    // the stale position does no harm.
    Unsort(page);
    if (page->m_uiTotalFree == page->m_uiSize) {
        ReleasePage(page);
    } else {
        Sort(page);
    }
}

NiDX9BufferPage* NiDX9BufferPool::MakePage(uint32_t bytes)
{
    if (!m_pkDevice) {
        return nullptr;
    }
    IDirect3DVertexBuffer9* buffer = nullptr;
    // The buffer is made before a page object is taken, so a failure leaves nothing to give back.
    if (FAILED(m_pkDevice->CreateVertexBuffer(bytes, m_uiUsage, m_uiFVF, m_eMemoryPool, &buffer, nullptr)) || !buffer) {
        return nullptr;
    }
    NiDX9BufferPage* page = m_rkFreeLists.TakePage();
    page->m_pkPool = this;
    page->m_pkVB = buffer;
    page->m_uiSize = bytes;
    page->m_uiFVF = m_uiFVF;
    page->m_uiUsage = m_uiUsage;
    page->m_eMemoryPool = m_eMemoryPool;
    page->m_uiFreeAtEnd = bytes;
    page->m_uiTotalFree = bytes;
    page->m_uiPoolIndex = static_cast<uint32_t>(m_kPages.size());
    m_kPages.push_back(page);
    return page;
}

void NiDX9BufferPool::ReleasePage(NiDX9BufferPage* page)
{
    Unsort(page);
    // The last page takes the leaving one's place.
    NiDX9BufferPage* last = m_kPages.back();
    // When the leaving page is itself the last, these two assignments change nothing and the pop
    // removes it.
    m_kPages[page->m_uiPoolIndex] = last;
    last->m_uiPoolIndex = page->m_uiPoolIndex;
    m_kPages.pop_back();
    if (page->m_pkVB) {
        page->m_pkVB->Release();
        page->m_pkVB = nullptr;
    }
    page->m_pkPool = nullptr;
    m_rkFreeLists.m_kPages.ReleaseObject(page);
}

void NiDX9BufferPool::Unsort(NiDX9BufferPage* page)
{
    if (page->m_bInSortedList) {
        m_kSorted.erase(std::find(m_kSorted.begin(), m_kSorted.end(), page));
        page->m_bInSortedList = false;
    }
}

void NiDX9BufferPool::Sort(NiDX9BufferPage* page)
{
    // A page with exactly 128 bytes left stays out and one with 129 goes in; a page left out
    // returns once FreeSlice has won back room at its end.
    if (page->m_bInSortedList || page->m_uiFreeAtEnd <= SORT_THRESHOLD) {
        return;
    }
    auto at = std::upper_bound(
        m_kSorted.begin(), m_kSorted.end(), page,
        [](const NiDX9BufferPage* a, const NiDX9BufferPage* b) { return a->m_uiFreeAtEnd < b->m_uiFreeAtEnd; });
    m_kSorted.insert(at, page);
    page->m_bInSortedList = true;
}
