/*
 * Gives out malloc blocks with a header in front and holds freed ones back for a while before
 * returning them to malloc. The header's mark moves from live to freed to zero, and frees and
 * reallocations check it first. One lock guards the quarantine and the live count.
 */
#include "fuzz/engine/support/QuarantineAllocator.h"

#include "fuzz/support/FuzzDriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

struct QuarantineAllocator::Header {
    static constexpr uint64_t LIVE = 0x4556494C4B434F4Cull;   // block handed out
    static constexpr uint64_t FREED = 0x4445455246464F4Eull;  // block in quarantine

    uint64_t magic;
    size_t size;
    void* base;  // what malloc returned
    size_t padding;
};

QuarantineAllocator::~QuarantineAllocator()
{
    Shutdown();
}

// Plain arithmetic without a check: the result means something only for a pointer that Allocate
// returned.
QuarantineAllocator::Header* QuarantineAllocator::HeaderOf(const void* memory)
{
    return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(memory)) - sizeof(Header));
}

void* QuarantineAllocator::Allocate(size_t& size, size_t& alignment, NiMemKind, bool, const char*, int,
                                    const char*)
{
    if (size > fuzz::MaxAllocation()) {
        fuzz::Fail("the engine asked for %zu bytes in one block (limit %zu)", size, fuzz::MaxAllocation());
    }
    // The caller's variable is raised too, so it learns the alignment actually used.
    alignment = std::max<size_t>(alignment, 16);
    void* base = std::malloc(size + sizeof(Header) + alignment);
    if (!base) {
        return nullptr;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(base) + sizeof(Header);
    // Rounds up to the alignment, which must be a power of two. With a 32-byte header, alignment
    // 64 and base 0x1000, start is 0x1020 and memory 0x1040, which puts the header at 0x1020. The
    // base is stored because it can no longer be worked out from memory.
    auto* memory = reinterpret_cast<char*>((start + alignment - 1) & ~(uintptr_t(alignment) - 1));
    Header* header = HeaderOf(memory);
    header->magic = Header::LIVE;
    header->size = size;
    header->base = base;
    std::memset(memory, NEW_BYTE, size);
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_liveBlocks;
    return memory;
}

void QuarantineAllocator::Release(void* memory, const char* what)
{
    Header* header = HeaderOf(memory);
    // Tested before the general mismatch so that a second free gets its own message; the mark
    // lasts while the block is in quarantine.
    if (header->magic == Header::FREED) {
        fuzz::Fail("%s of engine block %p, which was freed already", what, memory);
    }
    if (header->magic != Header::LIVE) {
        fuzz::Fail("%s of %p, which the engine allocator never handed out", what, memory);
    }
    header->magic = Header::FREED;
    // The fill covers the caller's bytes only, leaving the header readable for the quarantine.
    std::memset(memory, FREED_BYTE, header->size);
    std::lock_guard<std::mutex> lock(m_lock);
    --m_liveBlocks;
    m_quarantine.push_back(header);
    m_quarantineBytes += header->size;
    FlushQuarantine(QUARANTINE_BYTES);
}

// Frees the oldest blocks first until at most keepBytes remain. The caller must hold m_lock, which
// is not recursive. A single block larger than the limit pushes out the others and then itself.
void QuarantineAllocator::FlushQuarantine(size_t keepBytes)
{
    while (m_quarantineBytes > keepBytes && !m_quarantine.empty()) {
        Header* oldest = m_quarantine.front();
        m_quarantine.pop_front();
        m_quarantineBytes -= oldest->size;
        oldest->magic = 0;
        std::free(oldest->base);
    }
}

void QuarantineAllocator::Deallocate(void* memory, NiMemKind, size_t)
{
    if (memory) {
        Release(memory, "a free");
    }
}

void* QuarantineAllocator::Reallocate(void* memory, size_t& size, size_t& alignment, NiMemKind kind,
                                      bool sizeKnownOnFree, size_t, const char* file, int line,
                                      const char* function)
{
    if (!memory) {
        return Allocate(size, alignment, kind, sizeKnownOnFree, file, line, function);
    }
    const size_t oldSize = HeaderOf(memory)->size;
    if (HeaderOf(memory)->magic != Header::LIVE) {
        fuzz::Fail("a reallocation of %p, which is not a live engine block", memory);
    }
    // Always moves, even when shrinking, so stale pointers to the old block meet the fill. If this
    // allocation fails, the old block stays live and unchanged.
    void* moved = Allocate(size, alignment, kind, sizeKnownOnFree, file, line, function);
    if (!moved) {
        return nullptr;
    }
    // Growing from 16 to 64 bytes copies 16 and leaves the other 48 at NEW_BYTE.
    std::memcpy(moved, memory, std::min(oldSize, size));
    Release(memory, "a reallocation");
    return moved;
}

void QuarantineAllocator::Shutdown()
{
    // Live blocks are not in the quarantine, so they are left alone.
    std::lock_guard<std::mutex> lock(m_lock);
    FlushQuarantine(0);
}

bool QuarantineAllocator::IsValidBlock(const void* memory)
{
    return memory && HeaderOf(memory)->magic == Header::LIVE;
}

uint64_t QuarantineAllocator::GetLiveBlocks() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_liveBlocks;
}
