#pragma once
// The recycled page and slice objects of the shared and unshared buffer groups, refilled 32 at a
// time. The buffer group manager owns the one set and empties it when it goes. Main thread only.

#include "engine/dx9/NiDX9BufferPage.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/system/NiTObjectPool.h"

struct NiDX9BufferFreeLists : public NiMemObject {
    static constexpr unsigned int REFILL = 32;

    NiTObjectPool<NiDX9BufferPage> m_kPages{REFILL};
    NiTObjectPool<NiDX9BufferSlice> m_kSlices{REFILL};

    // A cleared slice or page (objects keep their old state in the pools).
    NiDX9BufferSlice* TakeSlice()
    {
        NiDX9BufferSlice* slice = m_kSlices.GetFreeObject();
        slice->Clear();
        return slice;
    }
    NiDX9BufferPage* TakePage()
    {
        NiDX9BufferPage* page = m_kPages.GetFreeObject();
        std::vector<NiDX9BufferSlice*> slices = std::move(page->m_kSlices);
        *page = NiDX9BufferPage();
        slices.clear();
        page->m_kSlices = std::move(slices);  // keeps the capacity
        return page;
    }
};
