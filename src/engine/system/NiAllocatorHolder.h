#pragma once
// Hands an allocator to EngineStartup, with or without ownership.

#include "engine/system/NiAllocator.h"

class NiAllocatorHolder {
public:
    NiAllocatorHolder(NiAllocator* allocator, bool ownsAllocator);
    ~NiAllocatorHolder();  // deletes the allocator only when it owns it
    NiAllocatorHolder(const NiAllocatorHolder&) = delete;
    NiAllocatorHolder& operator=(const NiAllocatorHolder&) = delete;

    NiAllocator* GetAllocator() const { return m_pkAllocator; }
    bool OwnsAllocator() const { return m_bOwnsAllocator; }

private:
    NiAllocator* m_pkAllocator;
    bool m_bOwnsAllocator;
};
