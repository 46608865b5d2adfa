#pragma once
// The world engine's recycling pools of small objects (user data, sky-box records, map objects and their
// properties and options): the shell's block pool with the world engine's rules. A pool starts with one
// block of its initial count, so that many elements are free at once; every further block holds twice
// the previous one. Elements come from the back of the free list and go back to it (last in, first
// out) without being reset: the taker initialises an element, the giver releases it first. Blocks are
// freed only by Clear, at world-engine shutdown, when every element should be back. Main thread only.

#include "client/shell/cBlockPool.h"
#include "engine/system/NiMemObject.h"

#include <cstddef>

// Writes how many elements of a pool were never given back before its blocks were freed (a leak).
void LogUnreturnedPoolElements(size_t nTaken, size_t nCapacity);
// Writes "<what> pool missing": a pool asked for before the world engine's start-up made it.
void LogMissingPool(const wchar_t* szWhat);

template <class T> class CsGBPool : public NiMemObject
{
public:
    // One block of nInitialCount elements, all free.
    explicit CsGBPool(int nInitialCount) : m_kPool(nInitialCount) { m_kPool.Grow(); }
    ~CsGBPool() { Clear(); }
    CsGBPool(const CsGBPool&) = delete;
    CsGBPool& operator=(const CsGBPool&) = delete;

    // The element at the back of the free list, after one more block when none is free. Not reset.
    T* Take() { return m_kPool.Take(); }
    // Back to the back of the free list; null is ignored.
    void Return(T* pElement) { m_kPool.Give(pElement); }
    // Allocates the next block (twice the previous) and frees all its elements.
    void Grow() { m_kPool.Grow(); }
    // Frees every block, the last first (elements destroyed in reverse order); elements still taken go
    // with their block and are reported.
    void Clear()
    {
        const size_t nCapacity = m_kPool.GetCapacity();
        if (const size_t nTaken = m_kPool.Clear(); nTaken != 0)
            LogUnreturnedPoolElements(nTaken, nCapacity);
    }

    size_t GetFreeCount() const { return m_kPool.GetFreeCount(); }
    size_t GetCapacity() const { return m_kPool.GetCapacity(); } // every element made so far
    int GetGrowCount() const { return m_kPool.GetBlockSize(); }  // of the next block
    size_t GetBlockCount() const { return m_kPool.GetBlockCount(); }

private:
    cBlockPool<T> m_kPool;
};

// The pool's next element (see CsGBPool::Take); null, logged as the pool of szWhat, without the pool.
template <class T> T* TakeFromPool(CsGBPool<T>* pPool, const wchar_t* szWhat)
{
    if (pPool == nullptr) {
        LogMissingPool(szWhat);
        return nullptr;
    }
    return pPool->Take();
}
