#pragma once
// Storage policies of the engine arrays.
//   NiTMallocInterface: raw slots from NiMemAlloc, zero-filled; for pointers and plain values.
//   NiTNewInterface:    slots built with NiNewArray (array new with the slot count in front),
//                       value-initialised and destroyed last to first; for counted references and
//                       shared-string handles, whose copies keep the counts right.
// Slot emptiness is `!slot` unless NiTSlotTraits is specialised.

#include "engine/system/NiMemObject.h"

#include <cstring>
#include <type_traits>

template <class T>
struct NiTSlotTraits {
    static bool IsEmpty(const T& slot) { return !slot; }
};

template <class T>
class NiTMallocInterface {
    static_assert(std::is_trivially_copyable_v<T>, "raw array slots must be plain values");

public:
    static T* Allocate(unsigned int count)
    {
        if (count == 0) {
            return nullptr;
        }
        T* slots = static_cast<T*>(NiMemAlloc(sizeof(T) * count));
        if (slots) {
            std::memset(static_cast<void*>(slots), 0, sizeof(T) * count);
        }
        return slots;
    }
    static void Deallocate(T* slots) { NiMemFree(slots); }
};

template <class T>
class NiTNewInterface {
public:
    static T* Allocate(unsigned int count) { return count ? NiNewArray<T>(count) : nullptr; }
    static void Deallocate(T* slots) { NiDeleteArray(slots); }
};
