/*
 * Routes object new and delete and the free functions to the allocator held by
 * g_pNiAllocatorHolder, tagging each call with its kind. A size of 0 is requested as 1 byte. When
 * no memory can be had, the operators throw NiBadAlloc, while NiMemAlloc and NiMemAlignedAlloc
 * return null and leave the check to the caller.
 */
#include "engine/system/NiMemObject.h"

#include "engine/system/EngineStartup.h"

// Every entry point passes no source location: file null, line -1, function null.
namespace {

void* Request(size_t size, size_t alignment, NiMemKind kind, bool sizeKnownOnFree)
{
    NiAllocator* allocator = NiGetAllocator();
    if (!allocator) {
        return nullptr;  // outside EngineStartup/EngineShutdown
    }
    return allocator->Allocate(size, alignment, kind, sizeKnownOnFree, nullptr, -1, nullptr);
}

void Release(void* memory, NiMemKind kind, size_t size)
{
    if (!memory) {
        return;
    }
    if (NiAllocator* allocator = NiGetAllocator()) {
        allocator->Deallocate(memory, kind, size);
    }
}

} // namespace

NiAllocator* NiGetAllocator()
{
    return g_pNiAllocatorHolder ? g_pNiAllocatorHolder->m_pkAllocator : nullptr;
}

void* NiMemObject::operator new(size_t size)
{
    // The true promises the allocator that the matching delete will state the size, which operator
    // delete below does.
    void* memory = Request(size ? size : 1, NI_MEM_DEFAULT_ALIGNMENT, NiMemKind::ObjectNew, true);
    if (!memory) {
        throw NiBadAlloc();
    }
    return memory;
}

void* NiMemObject::operator new[](size_t size)
{
    // Array delete receives no size here, so the allocator is told not to expect one.
    void* memory = Request(size ? size : 1, NI_MEM_DEFAULT_ALIGNMENT, NiMemKind::ArrayNew, false);
    if (!memory) {
        throw NiBadAlloc();
    }
    return memory;
}

// Deleting through a base pointer passes the whole object's size only if the destructor is
// virtual, as NiByteStream's is.
void NiMemObject::operator delete(void* memory, size_t size) noexcept
{
    // The size is the one object new was asked for, where 0 became 1.
    Release(memory, NiMemKind::ObjectDelete, size ? size : 1);
}

void NiMemObject::operator delete[](void* memory) noexcept
{
    Release(memory, NiMemKind::ArrayDelete, NI_MEM_SIZE_UNKNOWN);
}

void* NiMemAlloc(size_t size)
{
    return Request(size ? size : 1, NI_MEM_DEFAULT_ALIGNMENT, NiMemKind::Alloc, false);
}

void* NiMemAlignedAlloc(size_t size, size_t alignment)
{
    return Request(size ? size : 1, alignment, NiMemKind::AlignedAlloc, false);
}

void NiMemFree(void* memory)
{
    Release(memory, NiMemKind::Free, NI_MEM_SIZE_UNKNOWN);
}

void NiMemAlignedFree(void* memory)
{
    Release(memory, NiMemKind::AlignedFree, NI_MEM_SIZE_UNKNOWN);
}
