/*
 * Keeps entries packed in slots 0 to used - 1 of one heap block, with a separate count of
 * allocated slots. Storage changes size only in Realloc, which Add calls when the block is full;
 * the allocation policy decides how slots are created and destroyed. Removal overwrites each
 * vacated slot with T(), so a counted reference is let go at once instead of when the block is
 * freed. Pointers into the block, including GetBase, go stale once Realloc replaces it.
 */
#pragma once
// Dense arrays with 32-bit counts that grow by doubling (0 -> 1 -> 2 -> 4 ...), no holes.
//   NiTPrimitiveSet<T>  raw storage from NiMemAlloc (pointers, plain values)
//   NiTObjectSet<T>     slots built with NiNewArray (counted references: T = NiPointer<X>)

#include "engine/system/NiTAllocationInterfaces.h"

#include <cassert>
#include <cstdint>
#include <utility>

template <class T, class TAlloc>
class NiTSetBase {
public:
    NiTSetBase() = default;
    // Relies on the member initialisers below having run: Realloc compares against a count of 0,
    // so a capacity of 0 allocates nothing.
    explicit NiTSetBase(unsigned int capacity) { Realloc(capacity); }
    ~NiTSetBase() { TAlloc::Deallocate(m_pBase); }
    NiTSetBase(const NiTSetBase&) = delete;
    NiTSetBase& operator=(const NiTSetBase&) = delete;

    unsigned int GetSize() const { return m_uiUsed; }
    unsigned int GetAllocatedSize() const { return m_uiAlloced; }
    T* GetBase() { return m_pBase; }
    const T& GetAt(unsigned int index) const { assert(index < m_uiUsed); return m_pBase[index]; }
    T& GetAt(unsigned int index) { assert(index < m_uiUsed); return m_pBase[index]; }

    unsigned int Add(const T& element);        // appends; returns the index
    unsigned int AddUnique(const T& element);  // index of an equal entry, else appends
    int Find(const T& element) const;          // -1 when absent
    void RemoveAt(unsigned int index);         // later entries move down by one
    void RemoveAll();                          // storage kept
    void Realloc(unsigned int capacity);       // entries beyond the new capacity are dropped

private:
    T* m_pBase = nullptr;
    uint32_t m_uiAlloced = 0;
    uint32_t m_uiUsed = 0;
};

template <class T>
class NiTPrimitiveSet : public NiTSetBase<T, NiTMallocInterface<T>> {
public:
    using NiTSetBase<T, NiTMallocInterface<T>>::NiTSetBase;
};

template <class T>
class NiTObjectSet : public NiTSetBase<T, NiTNewInterface<T>> {
public:
    using NiTSetBase<T, NiTNewInterface<T>>::NiTSetBase;
};

// --- implementation ------------------------------------------------------------------------------

template <class T, class TAlloc>
unsigned int NiTSetBase<T, TAlloc>::Add(const T& element)
{
    if (m_uiUsed == m_uiAlloced) {
        // Zero doubled stays zero, hence the 1. Doubling starts from the current capacity, so a
        // set built with 3 slots goes to 6.
        Realloc(m_uiAlloced ? m_uiAlloced * 2 : 1);
    }
    m_pBase[m_uiUsed] = element;
    return m_uiUsed++;
}

template <class T, class TAlloc>
unsigned int NiTSetBase<T, TAlloc>::AddUnique(const T& element)
{
    int found = Find(element);
    return found >= 0 ? static_cast<unsigned int>(found) : Add(element);
}

template <class T, class TAlloc>
int NiTSetBase<T, TAlloc>::Find(const T& element) const
{
    // Linear scan from the front, so among duplicates the lowest index wins; AddUnique pays this
    // cost on each call.
    for (uint32_t i = 0; i < m_uiUsed; ++i) {
        if (m_pBase[i] == element) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <class T, class TAlloc>
void NiTSetBase<T, TAlloc>::RemoveAt(unsigned int index)
{
    if (index >= m_uiUsed) {
        return;
    }
    // Order is kept: removing index 1 from a, b, c, d gives a, c, d. A forward loop that removes
    // must revisit the same index.
    for (uint32_t i = index; i + 1 < m_uiUsed; ++i) {
        m_pBase[i] = std::move(m_pBase[i + 1]);
    }
    m_pBase[--m_uiUsed] = T();
}

template <class T, class TAlloc>
void NiTSetBase<T, TAlloc>::RemoveAll()
{
    for (uint32_t i = 0; i < m_uiUsed; ++i) {
        m_pBase[i] = T();
    }
    m_uiUsed = 0;
}

template <class T, class TAlloc>
void NiTSetBase<T, TAlloc>::Realloc(unsigned int capacity)
{
    if (capacity == m_uiAlloced) {
        return;
    }
    T* newBase = capacity ? TAlloc::Allocate(capacity) : nullptr;
    // Checked before the old block is touched, so a failed allocation leaves entries and counts
    // unchanged.
    if (capacity && !newBase) {
        return;
    }
    // With 5 entries and capacity 3, the first 3 move and the rest go with the old block. Capacity
    // 0 keeps none, so the null newBase is not indexed.
    uint32_t keep = m_uiUsed < capacity ? m_uiUsed : capacity;
    for (uint32_t i = 0; i < keep; ++i) {
        newBase[i] = std::move(m_pBase[i]);
    }
    TAlloc::Deallocate(m_pBase);
    m_pBase = newBase;
    m_uiAlloced = capacity;
    m_uiUsed = keep;
}
