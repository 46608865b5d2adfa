#pragma once
// A standard-library allocator over the engine allocator, for containers whose storage should come
// from NiMemAlloc: large tables made and dropped again and again (a model load's per-object
// tables) then reuse the blocks the standard allocator keeps instead of fresh pages every time.
// Like std::allocator it throws on exhaustion (NiBadAlloc). Use only between EngineStartup and
// EngineShutdown.

#include "engine/system/NiMemObject.h"

#include <cstddef>

template <class T>
class NiTStlAllocator {
    static_assert(alignof(T) <= NI_MEM_DEFAULT_ALIGNMENT, "the engine allocator aligns to a pointer");

public:
    using value_type = T;

    NiTStlAllocator() noexcept = default;
    template <class U>
    NiTStlAllocator(const NiTStlAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        void* slots = NiMemAlloc(count * sizeof(T));
        if (!slots) {
            throw NiBadAlloc();
        }
        return static_cast<T*>(slots);
    }
    void deallocate(T* slots, size_t) noexcept { NiMemFree(slots); }

    template <class U>
    bool operator==(const NiTStlAllocator<U>&) const noexcept
    {
        return true;
    }
};
