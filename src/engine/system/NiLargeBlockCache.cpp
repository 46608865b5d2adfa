/*
 * Keeps freed large blocks in an array ordered by age, under one lock. Keep appends a block and
 * evicts from the front, while Take removes the best fit, and both go through RemoveAt so that
 * count and byte total stay in step.
 */
#include "engine/system/NiLargeBlockCache.h"

#include <malloc.h>

NiLargeBlockCache::~NiLargeBlockCache()
{
    for (unsigned int i = 0; i < m_uiCount; ++i) {
        _aligned_free(m_akEntries[i].m_pvBlock);
    }
    m_uiCount = 0;
    m_uiBytes = 0;
}

// Needs the lock held and a valid index. Shifting the later entries down keeps the oldest at index
// 0.
void NiLargeBlockCache::RemoveAt(unsigned int index)
{
    m_uiBytes -= m_akEntries[index].m_uiSize;
    for (unsigned int i = index + 1; i < m_uiCount; ++i) {
        m_akEntries[i - 1] = m_akEntries[i];
    }
    --m_uiCount;
}

void* NiLargeBlockCache::Take(size_t size)
{
    if (size < MIN_BLOCK_SIZE || size > MAX_BYTES) {
        return nullptr;
    }
    NiCriticalSectionLock lock(m_kLock);
    // The smallest kept block that holds the request, unless a fifth or more of it would lie idle.
    int best = -1;
    for (unsigned int i = 0; i < m_uiCount; ++i) {
        const size_t kept = m_akEntries[i].m_uiSize;
        // A kept block of 100 KiB serves a request of 80 KiB, as 20 is a fifth of 100, but not one
        // of 79 KiB.
        if (kept >= size && kept - size <= kept / 5 && (best < 0 || kept < m_akEntries[best].m_uiSize)) {
            best = static_cast<int>(i);
        }
    }
    if (best < 0) {
        return nullptr;
    }
    void* block = m_akEntries[best].m_pvBlock;
    RemoveAt(static_cast<unsigned int>(best));
    return block;
}

bool NiLargeBlockCache::Keep(void* block, size_t size)
{
    if (!block || size < MIN_BLOCK_SIZE || size > MAX_BYTES) {
        return false;
    }
    NiCriticalSectionLock lock(m_kLock);
    // This ends at the latest with an empty store, because the size was checked against MAX_BYTES
    // above.
    while (m_uiCount == MAX_BLOCKS || m_uiBytes + size > MAX_BYTES) {
        _aligned_free(m_akEntries[0].m_pvBlock);
        RemoveAt(0);
    }
    m_akEntries[m_uiCount++] = {block, size};
    m_uiBytes += size;
    return true;
}

unsigned int NiLargeBlockCache::GetBlockCount()
{
    NiCriticalSectionLock lock(m_kLock);
    return m_uiCount;
}

size_t NiLargeBlockCache::GetByteCount()
{
    NiCriticalSectionLock lock(m_kLock);
    return m_uiBytes;
}
