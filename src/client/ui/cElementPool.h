#pragma once
// A free list of recyclable objects that grows a block at a time and never shrinks: rich-text lines
// take their elements from one pool per element type, and the markup parser its tag records. Taking
// from an empty pool allocates one array of block-size objects (all constructed), queues them as free
// and doubles the block size for the next growth. Objects are never freed one by one: destroying the
// pool array-deletes every block.

#include <cstddef>
#include <deque>

template <class T> class cElementPool
{
public:
    explicit cElementPool(int nFirstBlock) : m_nBlockSize(nFirstBlock > 0 ? nFirstBlock : 1) {}
    ~cElementPool()
    {
        for (T* pBlock : m_kBlocks)
            delete[] pBlock;
    }
    cElementPool(const cElementPool&) = delete;
    cElementPool& operator=(const cElementPool&) = delete;

    // The object at the back of the free queue, after growing when none is free.
    T* Take()
    {
        if (m_kFree.empty())
            Grow();
        T* pObject = m_kFree.back();
        m_kFree.pop_back();
        return pObject;
    }
    // Back to the end of the free queue; null is ignored.
    void Give(T* pObject)
    {
        if (pObject != nullptr)
            m_kFree.push_back(pObject);
    }

    size_t GetFreeCount() const { return m_kFree.size(); }
    size_t GetCapacity() const { return m_nCapacity; }      // every object allocated so far
    int GetBlockSize() const { return m_nBlockSize; }       // of the next growth
    size_t GetBlockCount() const { return m_kBlocks.size(); }

private:
    void Grow()
    {
        T* pBlock = new T[static_cast<size_t>(m_nBlockSize)];
        for (int i = 0; i < m_nBlockSize; ++i)
            m_kFree.push_back(&pBlock[i]);
        m_kBlocks.push_back(pBlock);
        m_nCapacity += static_cast<size_t>(m_nBlockSize);
        m_nBlockSize *= 2;
    }

    int m_nBlockSize;
    std::deque<T*> m_kFree;
    std::deque<T*> m_kBlocks;
    size_t m_nCapacity = 0;
};
