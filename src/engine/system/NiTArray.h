#pragma once
// Growable arrays whose slots may be empty (null).
//
//   NiTArray<T, TAlloc>        16-bit capacity, size and counts (at most 65535 slots)
//   NiTPrimitiveArray<T>       NiTArray over NiTMallocInterface (pointers, plain values)
//   NiTObjectArray<T>          NiTArray over NiTNewInterface (counted references: T = NiPointer<X>)
//   NiTLargeArray<T, TAlloc>   the same operations with 32-bit counts, plus Resize
//   NiTLargePrimitiveArray<T>, NiTLargeObjectArray<T>
//
// "Size" is one past the highest slot ever filled and not trimmed; slots below it may be empty,
// and RemoveAt leaves holes (only the last slot shrinks the size). AddFirstEmpty reuses the first
// hole from index 0: that index is visible to callers and part of the contract.
// Not locked: an array belongs to one thread at a time.

#include "engine/system/NiTAllocationInterfaces.h"

#include <cassert>
#include <cstdint>
#include <limits>
#include <utility>

template <class T, class TAlloc, class TCount>
class NiTArrayBase : public NiMemObject {
public:
    NiTArrayBase(unsigned int capacity, unsigned int growBy);
    virtual ~NiTArrayBase();
    NiTArrayBase(const NiTArrayBase&) = delete;
    NiTArrayBase& operator=(const NiTArrayBase&) = delete;

    unsigned int GetSize() const { return m_uiSize; }            // one past the highest used slot
    unsigned int GetEffectiveSize() const { return m_uiESize; }  // non-empty slots
    unsigned int GetAllocatedSize() const { return m_uiMaxSize; }
    unsigned int GetGrowBy() const { return m_uiGrowBy; }
    void SetGrowBy(unsigned int growBy) { m_uiGrowBy = static_cast<TCount>(growBy); }

    T* GetBase() { return m_pBase; }
    const T* GetBase() const { return m_pBase; }
    const T& GetAt(unsigned int index) const { assert(index < m_uiMaxSize); return m_pBase[index]; }
    T& GetAt(unsigned int index) { assert(index < m_uiMaxSize); return m_pBase[index]; }

    // Stores at `index` (< capacity), raising the size past it. Keeps the non-empty count.
    void SetAt(unsigned int index, const T& element);
    unsigned int Add(const T& element);    // at the size, growing by the grow-by step; returns the index
    int AddFirstEmpty(const T& element);   // first hole from 0, else appended; -1 for an empty element
    // New capacity: slots at or beyond it are cleared (references released); 0 frees the storage.
    void SetSize(unsigned int capacity);
    T RemoveAt(unsigned int index);        // empties the slot and hands its element out
    T RemoveEnd();                         // RemoveAt(size - 1); empty when the array is
    void RemoveAll();                      // empties every slot below the size; capacity kept
    int Find(const T& element) const;      // first slot holding an equal element, or -1

protected:
    static bool IsEmpty(const T& slot) { return NiTSlotTraits<T>::IsEmpty(slot); }

    T* m_pBase = nullptr;
    TCount m_uiMaxSize = 0;
    TCount m_uiSize = 0;
    TCount m_uiESize = 0;
    TCount m_uiGrowBy = 1;
};

template <class T, class TAlloc>
class NiTArray : public NiTArrayBase<T, TAlloc, uint16_t> {
public:
    explicit NiTArray(unsigned int capacity = 0, unsigned int growBy = 1)
        : NiTArrayBase<T, TAlloc, uint16_t>(capacity, growBy) {}
};

template <class T>
class NiTPrimitiveArray : public NiTArray<T, NiTMallocInterface<T>> {
public:
    explicit NiTPrimitiveArray(unsigned int capacity = 0, unsigned int growBy = 1)
        : NiTArray<T, NiTMallocInterface<T>>(capacity, growBy) {}
};

template <class T>
class NiTObjectArray : public NiTArray<T, NiTNewInterface<T>> {
public:
    explicit NiTObjectArray(unsigned int capacity = 0, unsigned int growBy = 1)
        : NiTArray<T, NiTNewInterface<T>>(capacity, growBy) {}
};

template <class T, class TAlloc>
class NiTLargeArray : public NiTArrayBase<T, TAlloc, uint32_t> {
public:
    explicit NiTLargeArray(unsigned int capacity = 0, unsigned int growBy = 1)
        : NiTArrayBase<T, TAlloc, uint32_t>(capacity, growBy) {}
    void Resize(unsigned int capacity) { this->SetSize(capacity); }
};

template <class T>
class NiTLargePrimitiveArray : public NiTLargeArray<T, NiTMallocInterface<T>> {
public:
    explicit NiTLargePrimitiveArray(unsigned int capacity = 0, unsigned int growBy = 1)
        : NiTLargeArray<T, NiTMallocInterface<T>>(capacity, growBy) {}
};

template <class T>
class NiTLargeObjectArray : public NiTLargeArray<T, NiTNewInterface<T>> {
public:
    explicit NiTLargeObjectArray(unsigned int capacity = 0, unsigned int growBy = 1)
        : NiTLargeArray<T, NiTNewInterface<T>>(capacity, growBy) {}
};

// --- implementation ------------------------------------------------------------------------------

template <class T, class TAlloc, class TCount>
NiTArrayBase<T, TAlloc, TCount>::NiTArrayBase(unsigned int capacity, unsigned int growBy)
    : m_uiGrowBy(static_cast<TCount>(growBy))
{
    assert(capacity <= std::numeric_limits<TCount>::max());
    if (capacity > 0) {
        m_pBase = TAlloc::Allocate(capacity);
        m_uiMaxSize = m_pBase ? static_cast<TCount>(capacity) : 0;
    }
}

template <class T, class TAlloc, class TCount>
NiTArrayBase<T, TAlloc, TCount>::~NiTArrayBase()
{
    TAlloc::Deallocate(m_pBase);
}

template <class T, class TAlloc, class TCount>
void NiTArrayBase<T, TAlloc, TCount>::SetAt(unsigned int index, const T& element)
{
    assert(index < m_uiMaxSize && "the caller keeps indexes below the capacity");
    if (index >= m_uiMaxSize) {
        return;
    }
    if (index >= m_uiSize) {
        m_uiSize = static_cast<TCount>(index + 1);
        if (!IsEmpty(element)) {
            ++m_uiESize;
        }
    } else if (IsEmpty(m_pBase[index])) {
        if (!IsEmpty(element)) {
            ++m_uiESize;
        }
    } else if (IsEmpty(element)) {
        --m_uiESize;
    }
    m_pBase[index] = element;
}

template <class T, class TAlloc, class TCount>
unsigned int NiTArrayBase<T, TAlloc, TCount>::Add(const T& element)
{
    if (m_uiSize >= m_uiMaxSize) {
        SetSize(static_cast<unsigned int>(m_uiSize) + (m_uiGrowBy ? m_uiGrowBy : 1));
    }
    unsigned int index = m_uiSize;
    SetAt(index, element);
    return index;
}

template <class T, class TAlloc, class TCount>
int NiTArrayBase<T, TAlloc, TCount>::AddFirstEmpty(const T& element)
{
    if (IsEmpty(element)) {
        return -1;
    }
    for (unsigned int i = 0; i < m_uiSize; ++i) {
        if (IsEmpty(m_pBase[i])) {
            m_pBase[i] = element;
            ++m_uiESize;
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(Add(element));
}

template <class T, class TAlloc, class TCount>
void NiTArrayBase<T, TAlloc, TCount>::SetSize(unsigned int capacity)
{
    assert(capacity <= std::numeric_limits<TCount>::max());
    if (capacity > std::numeric_limits<TCount>::max()) {
        capacity = std::numeric_limits<TCount>::max();
    }
    if (capacity == m_uiMaxSize) {
        return;
    }
    if (capacity < m_uiSize) {
        for (unsigned int i = capacity; i < m_uiSize; ++i) {
            if (!IsEmpty(m_pBase[i])) {
                --m_uiESize;
                m_pBase[i] = T();
            }
        }
        m_uiSize = static_cast<TCount>(capacity);
    }
    T* newBase = capacity ? TAlloc::Allocate(capacity) : nullptr;
    if (capacity && !newBase) {
        return;  // out of memory: keep the old storage
    }
    for (unsigned int i = 0; i < m_uiSize; ++i) {
        newBase[i] = std::move(m_pBase[i]);
    }
    TAlloc::Deallocate(m_pBase);
    m_pBase = newBase;
    m_uiMaxSize = static_cast<TCount>(capacity);
}

template <class T, class TAlloc, class TCount>
T NiTArrayBase<T, TAlloc, TCount>::RemoveAt(unsigned int index)
{
    if (index >= m_uiSize) {
        return T();
    }
    T element = std::move(m_pBase[index]);
    m_pBase[index] = T();
    if (!IsEmpty(element)) {
        --m_uiESize;
    }
    if (index + 1 == m_uiSize) {
        --m_uiSize;
    }
    return element;
}

template <class T, class TAlloc, class TCount>
T NiTArrayBase<T, TAlloc, TCount>::RemoveEnd()
{
    return m_uiSize ? RemoveAt(m_uiSize - 1u) : T();
}

template <class T, class TAlloc, class TCount>
void NiTArrayBase<T, TAlloc, TCount>::RemoveAll()
{
    for (unsigned int i = 0; i < m_uiSize; ++i) {
        m_pBase[i] = T();
    }
    m_uiESize = 0;
    m_uiSize = 0;
}

template <class T, class TAlloc, class TCount>
int NiTArrayBase<T, TAlloc, TCount>::Find(const T& element) const
{
    for (unsigned int i = 0; i < m_uiSize; ++i) {
        if (m_pBase[i] == element) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
