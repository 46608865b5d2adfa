#pragma once
// An array of counted references (NiPointer<T> slots) with 16-bit capacity, size, non-null count
// and grow step: the child arrays, library lists and shader arrays of the engine.
//
//   SetSize(n)  the capacity: nothing when unchanged; below the size the dropped slots are released
//               (the non-null count falls with each) and the size becomes n; the kept references
//               move to the new block with their counts unchanged
//   SetAt(i, o) the caller grows the capacity first; at or past the size the size becomes i + 1 and
//               the non-null count rises for a non-null o; below it the count follows empty <-> full.
//               Storing the object a slot already holds changes no reference count
//   RemoveAll   releases every slot below the size; size and non-null count 0, capacity kept

#include "engine/main/object/NiPointer.h"
#include "engine/system/NiTArray.h"

template <class T>
class NiTRefArray : public NiTObjectArray<NiPointer<T>> {
public:
    explicit NiTRefArray(unsigned int capacity = 0, unsigned int growBy = 1)
        : NiTObjectArray<NiPointer<T>>(capacity, growBy) {}

    using NiTObjectArray<NiPointer<T>>::SetAt;
    void SetAt(unsigned int index, T* object) { this->SetAt(index, NiPointer<T>(object)); }
    T* Get(unsigned int index) const { return this->GetAt(index); }
};
