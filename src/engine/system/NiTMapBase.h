#pragma once
// Chained hash maps with a table size fixed at construction.
//
// A new entry goes to the HEAD of its bucket's chain, and iteration visits buckets in index order,
// each chain from its head: so of two keys sharing a bucket, the one inserted last comes first.
// Adding or removing entries during an iteration is not supported.
//
// Counted values (TVAL = NiPointer<X>) keep their counts through assignment: storing adds a
// reference, replacing or removing releases one.
//
// TRAP: AllocateItem/FreeItem/ReleaseEntry are virtual, so every concrete map's destructor must call
// RemoveAll itself (the base destructor can no longer reach the derived operations).

#include "engine/system/NiMemObject.h"
#include "engine/system/NiNodePool.h"
#include "engine/system/NiTMapFunctors.h"

#include <cstring>
#include <new>

template <class TKEY, class TVAL>
struct NiTMapItem {
    NiTMapItem* m_pkNext = nullptr;
    TKEY m_key{};
    TVAL m_val{};
};

using NiTMapIterator = void*;

template <class TKEY, class TVAL, class THASH, class TEQUALS>
class NiTMapBase : public NiMemObject {
public:
    using Item = NiTMapItem<TKEY, TVAL>;

    explicit NiTMapBase(unsigned int hashSize = 37);
    virtual ~NiTMapBase();  // frees the bucket array; see the trap above
    NiTMapBase(const NiTMapBase&) = delete;
    NiTMapBase& operator=(const NiTMapBase&) = delete;

    unsigned int GetCount() const { return m_uiCount; }
    bool IsEmpty() const { return m_uiCount == 0; }
    unsigned int GetHashSize() const { return m_uiHashSize; }
    unsigned int KeyToHashIndex(const TKEY& key) const { return THASH::KeyToHashIndex(key, m_uiHashSize); }

    void SetAt(const TKEY& key, const TVAL& val);       // replaces the value of an existing key
    bool Lookup(const TKEY& key, TVAL& val) const;      // false when absent
    bool Remove(const TKEY& key);                       // false when absent
    void RemoveAll();

    NiTMapIterator GetFirstPos() const;                 // null when empty
    // Hands out the entry at `pos` and moves `pos` to the next one (null after the last).
    void GetNext(NiTMapIterator& pos, TKEY& key, TVAL& val) const;

protected:
    virtual void StoreEntry(Item* item, const TKEY& key, const TVAL& val);
    virtual void ReleaseEntry(Item* item);
    virtual Item* AllocateItem() = 0;
    virtual void FreeItem(Item* item) = 0;

    Item* FindItem(const TKEY& key) const;

    unsigned int m_uiHashSize;
    Item** m_ppkHashTable;
    unsigned int m_uiCount = 0;
};

// A map whose nodes come from the shared node pool. Keys: integers and pointers by default.
template <class TKEY, class TVAL, class THASH = NiTMapHashFunctor<TKEY>, class TEQUALS = NiTMapEqualsFunctor<TKEY>>
class NiTPointerMap : public NiTMapBase<TKEY, TVAL, THASH, TEQUALS> {
public:
    using Base = NiTMapBase<TKEY, TVAL, THASH, TEQUALS>;
    using Item = typename Base::Item;
    static_assert(sizeof(Item) <= 3 * sizeof(void*), "pool nodes hold three words");

    explicit NiTPointerMap(unsigned int hashSize = 37) : Base(hashSize) {}
    ~NiTPointerMap() override { this->RemoveAll(); }

protected:
    Item* AllocateItem() override;
    void FreeItem(Item* item) override;  // clears the value first
};

// A map with one engine object block per node.
template <class TKEY, class TVAL, class THASH = NiTMapHashFunctor<TKEY>, class TEQUALS = NiTMapEqualsFunctor<TKEY>>
class NiTMap : public NiTMapBase<TKEY, TVAL, THASH, TEQUALS> {
public:
    using Base = NiTMapBase<TKEY, TVAL, THASH, TEQUALS>;
    using Item = typename Base::Item;

    explicit NiTMap(unsigned int hashSize = 37) : Base(hashSize) {}
    ~NiTMap() override { this->RemoveAll(); }

protected:
    Item* AllocateItem() override;
    void FreeItem(Item* item) override;
};

// --- implementation ------------------------------------------------------------------------------

template <class TKEY, class TVAL, class THASH, class TEQUALS>
NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::NiTMapBase(unsigned int hashSize)
    : m_uiHashSize(hashSize ? hashSize : 1)
{
    m_ppkHashTable = static_cast<Item**>(NiMemAlloc(sizeof(Item*) * m_uiHashSize));
    if (!m_ppkHashTable) {
        throw NiBadAlloc();
    }
    std::memset(m_ppkHashTable, 0, sizeof(Item*) * m_uiHashSize);
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::~NiTMapBase()
{
    NiMemFree(m_ppkHashTable);
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
typename NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::Item*
NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::FindItem(const TKEY& key) const
{
    for (Item* item = m_ppkHashTable[KeyToHashIndex(key)]; item; item = item->m_pkNext) {
        if (TEQUALS::IsKeysEqual(item->m_key, key)) {
            return item;
        }
    }
    return nullptr;
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
void NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::SetAt(const TKEY& key, const TVAL& val)
{
    if (Item* existing = FindItem(key)) {
        existing->m_val = val;
        return;
    }
    unsigned int index = KeyToHashIndex(key);
    Item* item = AllocateItem();
    StoreEntry(item, key, val);
    item->m_pkNext = m_ppkHashTable[index];
    m_ppkHashTable[index] = item;
    ++m_uiCount;
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
bool NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::Lookup(const TKEY& key, TVAL& val) const
{
    Item* item = FindItem(key);
    if (!item) {
        return false;
    }
    val = item->m_val;
    return true;
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
bool NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::Remove(const TKEY& key)
{
    Item** link = &m_ppkHashTable[KeyToHashIndex(key)];
    for (Item* item = *link; item; link = &item->m_pkNext, item = *link) {
        if (TEQUALS::IsKeysEqual(item->m_key, key)) {
            *link = item->m_pkNext;
            ReleaseEntry(item);
            FreeItem(item);
            --m_uiCount;
            return true;
        }
    }
    return false;
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
void NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::RemoveAll()
{
    for (unsigned int i = 0; i < m_uiHashSize; ++i) {
        while (Item* item = m_ppkHashTable[i]) {
            m_ppkHashTable[i] = item->m_pkNext;
            ReleaseEntry(item);
            FreeItem(item);
        }
    }
    m_uiCount = 0;
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
NiTMapIterator NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::GetFirstPos() const
{
    for (unsigned int i = 0; i < m_uiHashSize; ++i) {
        if (m_ppkHashTable[i]) {
            return m_ppkHashTable[i];
        }
    }
    return nullptr;
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
void NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::GetNext(NiTMapIterator& pos, TKEY& key, TVAL& val) const
{
    Item* item = static_cast<Item*>(pos);
    key = item->m_key;
    val = item->m_val;
    if (item->m_pkNext) {
        pos = item->m_pkNext;
        return;
    }
    for (unsigned int i = KeyToHashIndex(item->m_key) + 1; i < m_uiHashSize; ++i) {
        if (m_ppkHashTable[i]) {
            pos = m_ppkHashTable[i];
            return;
        }
    }
    pos = nullptr;
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
void NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::StoreEntry(Item* item, const TKEY& key, const TVAL& val)
{
    item->m_key = key;
    item->m_val = val;
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
void NiTMapBase<TKEY, TVAL, THASH, TEQUALS>::ReleaseEntry(Item*)
{
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
typename NiTPointerMap<TKEY, TVAL, THASH, TEQUALS>::Item* NiTPointerMap<TKEY, TVAL, THASH, TEQUALS>::AllocateItem()
{
    void* node = NiNodePool::TakeNode();
    if (!node) {
        throw NiBadAlloc();
    }
    return ::new (node) Item();
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
void NiTPointerMap<TKEY, TVAL, THASH, TEQUALS>::FreeItem(Item* item)
{
    item->m_val = TVAL();
    item->~Item();
    NiNodePool::GiveNode(item);
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
typename NiTMap<TKEY, TVAL, THASH, TEQUALS>::Item* NiTMap<TKEY, TVAL, THASH, TEQUALS>::AllocateItem()
{
    return ::new (NiMemObject::operator new(sizeof(Item))) Item();
}

template <class TKEY, class TVAL, class THASH, class TEQUALS>
void NiTMap<TKEY, TVAL, THASH, TEQUALS>::FreeItem(Item* item)
{
    item->~Item();
    NiMemObject::operator delete(item, sizeof(Item));
}
