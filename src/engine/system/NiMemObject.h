#pragma once
// Root class of the engine's and the game's classes, and the engine's allocation entry points.
// Every request goes to the allocator installed by EngineStartup, tagged with its NiMemKind.
//
// A block goes back through the partner of the call that took it: object new with object delete
// (same size), array new with array delete, NiMemAlloc with NiMemFree, aligned with aligned.
// Allocation works only between EngineStartup and EngineShutdown.

#include "engine/system/NiAllocator.h"

#include <cstddef>
#include <cstdint>
#include <new>

// Thrown by object and array new when the allocator has no memory.
class NiBadAlloc : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

class NiMemObject {
public:
    static void* operator new(size_t size);       // size 0 becomes 1; throws NiBadAlloc
    static void* operator new[](size_t size);     // the same, with a size prefix
    static void operator delete(void* memory, size_t size) noexcept;
    static void operator delete[](void* memory) noexcept;

    // Placement forms, for building an object in memory obtained elsewhere.
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

void* NiMemAlloc(size_t size);                          // null on failure; size 0 becomes 1
void* NiMemAlignedAlloc(size_t size, size_t alignment); // no size prefix; null on failure
void NiMemFree(void* memory);                           // null ignored
void NiMemAlignedFree(void* memory);                    // null ignored

// The allocator in use, or null outside EngineStartup/EngineShutdown.
NiAllocator* NiGetAllocator();

// Arrays of any type from the engine allocator (the array-new kind), every slot value-initialised,
// the slot count kept in front of the first slot. Free with NiDeleteArray, which destroys the slots
// last to first. Used by containers whose slots hold counted references.
template <class T>
T* NiNewArray(uint32_t count);
template <class T>
void NiDeleteArray(T* slots);
template <class T>
uint32_t NiArrayCount(const T* slots);

// --- implementation of the array helpers ---------------------------------------------------------

namespace ni_detail {
template <class T>
constexpr size_t ArrayHeaderSize()
{
    return alignof(T) > sizeof(uint32_t) ? alignof(T) : sizeof(uint32_t);
}
} // namespace ni_detail

template <class T>
T* NiNewArray(uint32_t count)
{
    constexpr size_t header = ni_detail::ArrayHeaderSize<T>();
    auto* base = static_cast<unsigned char*>(NiMemObject::operator new[](header + sizeof(T) * count));
    *reinterpret_cast<uint32_t*>(base) = count;
    T* slots = reinterpret_cast<T*>(base + header);
    for (uint32_t i = 0; i < count; ++i) {
        ::new (static_cast<void*>(slots + i)) T();
    }
    return slots;
}

template <class T>
uint32_t NiArrayCount(const T* slots)
{
    if (!slots) {
        return 0;
    }
    constexpr size_t header = ni_detail::ArrayHeaderSize<T>();
    return *reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(slots) - header);
}

template <class T>
void NiDeleteArray(T* slots)
{
    if (!slots) {
        return;
    }
    constexpr size_t header = ni_detail::ArrayHeaderSize<T>();
    uint32_t count = NiArrayCount(slots);
    while (count > 0) {
        --count;
        slots[count].~T();
    }
    NiMemObject::operator delete[](reinterpret_cast<unsigned char*>(slots) - header);
}
