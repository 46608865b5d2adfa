#pragma once
// Maps keyed by text (NiStringHashFunctor: signed-byte x33 hash, case-sensitive equality).
//
// With the copy flag set (the default) a stored key is copied into engine memory and freed with its
// entry; without it the map keeps the caller's pointer, which must outlive the entry.
//   NiTStringTemplateMap<TPARENT, TVAL>: the copy behaviour over any text-keyed parent map
//   NiTStringPointerMap<TVAL>: over the shared node pool (Insert = SetAt)

#include "engine/system/NiTMapBase.h"

#include <cstring>

template <class TPARENT, class TVAL>
class NiTStringTemplateMap : public TPARENT {
public:
    using Item = typename TPARENT::Item;

    explicit NiTStringTemplateMap(unsigned int hashSize = 37, bool copyKeys = true)
        : TPARENT(hashSize), m_bCopy(copyKeys) {}
    ~NiTStringTemplateMap() override { this->RemoveAll(); }  // frees the key copies

    bool CopiesKeys() const { return m_bCopy; }

protected:
    void StoreEntry(Item* item, const char* const& key, const TVAL& val) override;
    void ReleaseEntry(Item* item) override;

private:
    bool m_bCopy;
};

template <class TVAL>
class NiTStringPointerMap
    : public NiTStringTemplateMap<NiTPointerMap<const char*, TVAL, NiStringHashFunctor, NiStringEqualsFunctor>, TVAL> {
public:
    using Parent = NiTStringTemplateMap<NiTPointerMap<const char*, TVAL, NiStringHashFunctor, NiStringEqualsFunctor>, TVAL>;

    explicit NiTStringPointerMap(unsigned int hashSize = 37, bool copyKeys = true) : Parent(hashSize, copyKeys) {}

    void Insert(const char* key, const TVAL& val) { this->SetAt(key, val); }
};

// --- implementation ------------------------------------------------------------------------------

template <class TPARENT, class TVAL>
void NiTStringTemplateMap<TPARENT, TVAL>::StoreEntry(Item* item, const char* const& key, const TVAL& val)
{
    if (m_bCopy) {
        size_t length = std::strlen(key) + 1;
        char* copy = static_cast<char*>(NiMemAlloc(length));
        if (!copy) {
            throw NiBadAlloc();
        }
        std::memcpy(copy, key, length);
        item->m_key = copy;
    } else {
        item->m_key = key;
    }
    item->m_val = val;
}

template <class TPARENT, class TVAL>
void NiTStringTemplateMap<TPARENT, TVAL>::ReleaseEntry(Item* item)
{
    if (m_bCopy) {
        NiMemFree(const_cast<char*>(item->m_key));
        item->m_key = nullptr;
    }
}
