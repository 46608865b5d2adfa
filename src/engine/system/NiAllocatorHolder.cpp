/*
 * Keeps an allocator pointer with an ownership flag, which decides whether the destructor deletes
 * the allocator.
 */
#include "engine/system/NiAllocatorHolder.h"

NiAllocatorHolder::NiAllocatorHolder(NiAllocator* allocator, bool ownsAllocator)
    : m_pkAllocator(allocator), m_bOwnsAllocator(ownsAllocator)
{
}

NiAllocatorHolder::~NiAllocatorHolder()
{
    if (m_bOwnsAllocator) {
        delete m_pkAllocator;
    }
}
