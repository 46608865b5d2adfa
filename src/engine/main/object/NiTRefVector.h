#pragma once
// A dense, growable vector of counted references (NiPointer<T> slots) with 32-bit capacity and
// count. Add doubles the capacity, from 1 when empty; RemoveAt closes the gap; slots past the count
// are always empty.

#include "engine/main/object/NiPointer.h"
#include "engine/system/NiTSet.h"

template <class T>
class NiTRefVector : public NiTObjectSet<NiPointer<T>> {
public:
    NiTRefVector() = default;
    explicit NiTRefVector(unsigned int capacity) : NiTObjectSet<NiPointer<T>>(capacity) {}

    unsigned int GetCount() const { return this->GetSize(); }
    unsigned int GetCapacity() const { return this->GetAllocatedSize(); }
    T* Get(unsigned int index) const { return this->GetAt(index); }

    // Releases every slot up to the capacity (not only the count); the count becomes 0, the storage
    // stays.
    void Clear()
    {
        NiPointer<T>* slots = this->GetBase();
        for (unsigned int i = 0; i < this->GetAllocatedSize(); ++i) {
            slots[i] = nullptr;
        }
        this->RemoveAll();
    }
};
