#pragma once
// The free list of a pooled type of the character layer: nothing that passes through the layer is freed
// during play. Taking gives back an element exactly as it was released (not constructed again), or a
// new one when the list is empty; releasing puts an element back without destroying it; only the
// loader's shutdown destroys what the list holds. Any thread; the queue's own lock guards each call.

#include "base/CThreadSafeQueue.h"

#include <cstddef>
#include <vector>

template <class T> class CsC_FreeList
{
public:
    CsC_FreeList() = default;
    CsC_FreeList(const CsC_FreeList&) = delete;
    CsC_FreeList& operator=(const CsC_FreeList&) = delete;

    // A released element as it was, else a new T.
    T* Take()
    {
        T* pElement = nullptr;
        if (m_kQueue.Get(pElement))
            return pElement;
        return new T;
    }
    // A released element, or null when the list is empty.
    T* TakeReleased()
    {
        T* pElement = nullptr;
        return m_kQueue.Get(pElement) ? pElement : nullptr;
    }
    void Release(T* pElement)
    {
        if (pElement != nullptr)
            m_kQueue.Put(pElement);
    }
    // Destroys every element on the list (through its virtual destructor when it has one).
    void Destroy()
    {
        std::vector<T*> kElements;
        m_kQueue.PopAll(kElements);
        for (T* pElement : kElements)
            delete pElement;
    }
    size_t Size() const { return m_kQueue.Size(); }
    CThreadSafeQueue<T*>& Queue() { return m_kQueue; }

private:
    CThreadSafeQueue<T*> m_kQueue;
};
