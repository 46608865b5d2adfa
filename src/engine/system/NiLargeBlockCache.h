#pragma once
// The standard allocator's store of freed large heap blocks, handed out again to the next large
// request they fit instead of going back to the system.
//
// Why: a large heap block is mapped anew by the system on every allocation and each of its pages
// faults on first touch; under Wine that costs many times more than filling the page. Loads free and
// ask again for blocks of the same few sizes (a texture's pixels, the tables of a model load), so
// keeping them keeps their pages mapped.
//
// Only blocks of the default alignment from the run time's aligned heap are kept. A kept block
// serves a request of at most its size and at least four fifths of it; the store holds at most
// MAX_BLOCKS blocks and MAX_BYTES bytes, and makes room by freeing the oldest. Internal to
// NiStandardAllocator; every call takes the store's lock.

#include "engine/system/NiCriticalSection.h"

#include <cstddef>

class NiLargeBlockCache {
public:
    static constexpr size_t MIN_BLOCK_SIZE = 64 * 1024;
    static constexpr unsigned int MAX_BLOCKS = 8;
    static constexpr size_t MAX_BYTES = size_t(64) << 20;

    NiLargeBlockCache() = default;
    ~NiLargeBlockCache();  // frees every kept block
    NiLargeBlockCache(const NiLargeBlockCache&) = delete;
    NiLargeBlockCache& operator=(const NiLargeBlockCache&) = delete;

    // A kept block of at least `size` bytes that the request does not waste (see above), taken out of
    // the store; null when none fits.
    void* Take(size_t size);
    // Keeps a freed block of `size` bytes (what its owner knows it holds); false when the block is not
    // kept (too small or too large) and the caller frees it.
    bool Keep(void* block, size_t size);

    unsigned int GetBlockCount();  // diagnostics and tests
    size_t GetByteCount();

private:
    struct Entry {
        void* m_pvBlock;
        size_t m_uiSize;
    };
    void RemoveAt(unsigned int index);

    NiCriticalSection m_kLock;
    Entry m_akEntries[MAX_BLOCKS] = {};  // oldest first
    unsigned int m_uiCount = 0;
    size_t m_uiBytes = 0;
};
