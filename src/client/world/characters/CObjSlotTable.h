#pragma once
// One table of world objects that the server addresses by a 12-bit index (the NPCs of the map, the items
// lying on the ground): the ordered slot body of the character tables, with the operations both tables
// share. Removal always makes the world marks forget the object before it goes to the loader's delete
// thread, which puts it back into its class's free list.
//
// Inserting into a slot already taken is refused (the table answers false and stays as it was): the
// list must never link one entry twice. A table without storage (capacity 0) ignores everything.
// Main thread only.

#include "client/world/characters/cSlotTable.h"

#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class CsC_AvObject;
class cType;

class CObjSlotTable
{
public:
    static constexpr int32_t kDefaultCapacity = 4096;

    CObjSlotTable() = default;
    virtual ~CObjSlotTable() = default;
    CObjSlotTable(const CObjSlotTable&) = delete;
    CObjSlotTable& operator=(const CObjSlotTable&) = delete;

    // Capacity zeroed slots; the list empty.
    void Init(int32_t nCapacity);
    void InitDefault() { Init(kDefaultCapacity); }

    // Puts the object into slot nIDX, linked after the nearest used slot below it. False, and nothing
    // changed, beyond the capacity or when the slot is used.
    bool Insert(uint32_t nIDX, CsC_AvObject* pObject);
    // The object of a used slot; null beyond the capacity or for an empty slot.
    CsC_AvObject* Get(uint32_t nIDX) const { return m_kSlots.ObjectAt(nIDX); }
    bool IsUsed(uint32_t nIDX) const { return m_kSlots.IsUsed(nIDX); }
    // Forgets the object of a used slot, queues it for deletion and frees the slot; else nothing.
    void RemoveAt(uint32_t nIDX);
    // Every listed object forgotten and queued for deletion; the list empty, the storage kept.
    void RemoveAll();
    // RemoveAll, then the storage freed (capacity 0).
    void Destroy();

    // Render of every listed object, in index order.
    void RenderAll();
    // Rebuilds the shader names of every fully loaded object's node holder.
    void ApplyShadersAll();
    // Ray-tests every listed object against the shared best distance; each accepted hit becomes the
    // answer and writes its index and the table's kind into the key (the type id bits stay). The last
    // accepted object, or null.
    CsC_AvObject* Pick(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest, uint32_t uKind);

    int32_t GetCapacity() const { return m_kSlots.GetCapacity(); }
    int32_t GetCount() const { return m_kSlots.GetCount(); }

    // Calls fn(object) for every listed object in index order; fn must not add or remove objects.
    template <class FN> void ForEachObject(FN&& fn) { m_kSlots.ForEachObject(fn); }

protected:
    // Frees slot nIDX without telling anybody (the caller hands the object on).
    void Unlink(uint32_t nIDX);

private:
    cCharSlotTable m_kSlots;
};

// The 16-bit object id of an object: its id kind in bits 12-14 and the low 12 bits of its index.
uint16_t GetObjectUID(CsC_AvObject* pObject);
