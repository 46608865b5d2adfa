#pragma once
// A pool of pre-constructed objects, handed out and taken back without construction: a chain of
// blocks of BlockSize objects each, with a free list. Objects taken back keep their state; the
// caller resets what it needs. Purge destroys the objects of every block (taken ones included).
// A doubling pool makes each new block twice the size of the one before. Not locked.

#include "engine/system/NiTSet.h"

template <class T>
class NiTObjectPool : public NiMemObject {
public:
    enum Growth { FIXED, DOUBLING };

    explicit NiTObjectPool(unsigned int blockSize = 8, Growth growth = FIXED)
        : m_uiBlockSize(blockSize ? blockSize : 1), m_eGrowth(growth)
    {
    }
    ~NiTObjectPool() { Purge(); }
    NiTObjectPool(const NiTObjectPool&) = delete;
    NiTObjectPool& operator=(const NiTObjectPool&) = delete;

    T* GetFreeObject();          // grows by one block when the free list is empty
    void ReleaseObject(T* object);
    // Like ReleaseObject, but an object already on the free list is not added a second time.
    void ReleaseObjectOnce(T* object);
    bool IsFree(const T* object) const;
    void Purge();

    unsigned int GetBlockCount() const { return m_kBlocks.GetSize(); }
    unsigned int GetFreeCount() const { return m_kFree.GetSize(); }
    unsigned int GetBlockSize() const { return m_uiBlockSize; }  // the size of the next block

private:
    unsigned int m_uiBlockSize;
    Growth m_eGrowth;
    NiTPrimitiveSet<T*> m_kBlocks;
    NiTPrimitiveSet<T*> m_kFree;
};

template <class T>
T* NiTObjectPool<T>::GetFreeObject()
{
    if (m_kFree.GetSize() == 0) {
        T* block = NiNewArray<T>(m_uiBlockSize);
        m_kBlocks.Add(block);
        for (unsigned int i = m_uiBlockSize; i > 0; --i) {
            m_kFree.Add(block + i - 1);  // the block's first object is handed out first
        }
        if (m_eGrowth == DOUBLING) {
            m_uiBlockSize *= 2;
        }
    }
    unsigned int last = m_kFree.GetSize() - 1;
    T* object = m_kFree.GetAt(last);
    m_kFree.RemoveAt(last);
    return object;
}

template <class T>
void NiTObjectPool<T>::ReleaseObject(T* object)
{
    if (object) {
        m_kFree.Add(object);
    }
}

template <class T>
bool NiTObjectPool<T>::IsFree(const T* object) const
{
    for (unsigned int i = 0; i < m_kFree.GetSize(); ++i) {
        if (m_kFree.GetAt(i) == object) {
            return true;
        }
    }
    return false;
}

template <class T>
void NiTObjectPool<T>::ReleaseObjectOnce(T* object)
{
    if (object && !IsFree(object)) {
        m_kFree.Add(object);
    }
}

template <class T>
void NiTObjectPool<T>::Purge()
{
    for (unsigned int i = 0; i < m_kBlocks.GetSize(); ++i) {
        NiDeleteArray(m_kBlocks.GetAt(i));
    }
    m_kFree.Realloc(0);
    m_kBlocks.Realloc(0);
}
