#pragma once
// The one free list of recyclable records that grows a block at a time and never shrinks: rich-text
// lines take their elements from one pool per element type, the markup parser its tag records, the
// floating damage numbers their number records. Taking from an empty pool allocates one array of
// block-size records (all constructed), queues them as free and multiplies the block size by the growth
// factor for the next growth (16, 32, 64, ... with the usual factor 2). Records are taken from the back of
// the free queue and given back to its back; they are never freed one by one: Clear (and destroying the
// pool) array-deletes every block, the last block first. A record given back while it is free is
// refused (logged and ignored): queued twice, it would go to two takers at once. Main thread only.

#include <cstddef>
#include <deque>
#include <unordered_set>

// Writes the critical-log line of a record given back while it was free.
void LogBlockPoolDoubleGive();

template <class T> class cBlockPool
{
public:
    // A first block of at least one record; a growth factor below 1 counts as 1.
    explicit cBlockPool(int nFirstBlock, int nGrowth = 2)
        : m_nBlockSize(nFirstBlock > 0 ? nFirstBlock : 1), m_nGrowth(nGrowth > 0 ? nGrowth : 1)
    {
    }
    ~cBlockPool() { Clear(); }
    cBlockPool(const cBlockPool&) = delete;
    cBlockPool& operator=(const cBlockPool&) = delete;

    // The record at the back of the free queue, after growing when none is free.
    T* Take()
    {
        if (m_kFree.empty())
            Grow();
        T* pObject = m_kFree.back();
        m_kFree.pop_back();
        m_kFreeSet.erase(pObject);
        return pObject;
    }
    // Back to the end of the free queue; null is ignored, a record already free is logged and ignored.
    void Give(T* pObject)
    {
        if (pObject == nullptr)
            return;
        if (!m_kFreeSet.insert(pObject).second) {
            LogBlockPoolDoubleGive();
            return;
        }
        m_kFree.push_back(pObject);
    }
    // Allocates the next block now (a pool that must not allocate on its first use).
    void Grow()
    {
        T* pBlock = new T[static_cast<size_t>(m_nBlockSize)];
        for (int i = 0; i < m_nBlockSize; ++i) {
            m_kFree.push_back(&pBlock[i]);
            m_kFreeSet.insert(&pBlock[i]);
        }
        m_kBlocks.push_back(pBlock);
        m_nCapacity += static_cast<size_t>(m_nBlockSize);
        m_nBlockSize *= m_nGrowth;
    }

    // Frees every block, the last one first (each array destroys its records in reverse order), and
    // forgets the free queue. Records still taken are freed with their block. Returns how many were
    // still taken, so the owner can report records that were never given back.
    size_t Clear()
    {
        const size_t nTaken = m_kFree.size() < m_nCapacity ? m_nCapacity - m_kFree.size() : 0;
        m_kFree.clear();
        m_kFreeSet.clear();
        while (!m_kBlocks.empty()) {
            delete[] m_kBlocks.back();
            m_kBlocks.pop_back();
        }
        m_nCapacity = 0;
        return nTaken;
    }

    size_t GetFreeCount() const { return m_kFree.size(); }
    size_t GetCapacity() const { return m_nCapacity; }      // every record allocated so far
    int GetBlockSize() const { return m_nBlockSize; }       // of the next growth
    size_t GetBlockCount() const { return m_kBlocks.size(); }

private:
    int m_nBlockSize;
    int m_nGrowth;
    std::deque<T*> m_kFree;
    std::unordered_set<T*> m_kFreeSet; // the records of m_kFree, to refuse one given back twice
    std::deque<T*> m_kBlocks;
    size_t m_nCapacity = 0;
};
