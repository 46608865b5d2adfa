#pragma once
// An array of plain (uncounted) pointers with 32-bit count, capacity and grow step: the list of
// geometry a render view hands to a render-list processor. A 16-bit array would cap a view at
// 65,535 objects.
//
// It is NiTLargePrimitiveArray with the pointer array's own name for the capacity change: Add
// grows the capacity by the grow step when the array is full; SetCapacity below the count cuts the
// count. The pointed-to objects are never owned.

#include "engine/system/NiTArray.h"

#include <type_traits>

template <class T>
class NiTPointerArray : public NiTLargePrimitiveArray<T> {
    static_assert(std::is_pointer_v<T>, "NiTPointerArray holds pointers: NiTPointerArray<NiGeometry*>");

public:
    explicit NiTPointerArray(unsigned int capacity = 0, unsigned int growBy = 1)
        : NiTLargePrimitiveArray<T>(capacity, growBy) {}

    unsigned int GetCount() const { return this->GetSize(); }
    unsigned int GetCapacity() const { return this->GetAllocatedSize(); }
    // Nothing when equal to the capacity. The count is cut to the new capacity when larger; the
    // first entries move to a new block (none for 0, which frees the storage).
    void SetCapacity(unsigned int capacity) { this->SetSize(capacity); }
};
