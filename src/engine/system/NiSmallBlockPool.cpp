/*
 * Serves small blocks of one exact size per class, each class keeping an array of chunks under its
 * own lock. Allocate settles on a chunk with room and pops its first free block; Free finds the
 * chunk by address and pushes the block back. Three chunk indexes and a search start are carried
 * from call to call as shortcuts, and they have to be corrected whenever the array or a chunk's
 * free count changes. The private helpers take no lock and run under the one held by Allocate or
 * Free.
 */
#include "engine/system/NiSmallBlockPool.h"

#include <algorithm>
#include <cstdlib>

NiSmallBlockPool::NiSmallBlockPool()
{
    for (unsigned int s = 1; s <= CLASS_COUNT; ++s) {
        SizeClass& sc = m_akClasses[s - 1];
        sc.m_uiBlockSize = s;
        sc.m_ucBlocksPerChunk = static_cast<uint8_t>(BlocksPerChunk(s));
    }
}

NiSmallBlockPool::~NiSmallBlockPool()
{
    for (unsigned int s = CLASS_COUNT; s >= 1; --s) {
        SizeClass& sc = m_akClasses[s - 1];
        // Chunks go even if blocks in them are still in use, and no lock is taken, so no other
        // thread may be using the pool by now.
        for (uint32_t i = 0; i < sc.m_uiChunkCount; ++i) {
            std::free(sc.m_pkChunks[i].m_pucData);
        }
        std::free(sc.m_pkChunks);
        sc.m_pkChunks = nullptr;
        sc.m_uiChunkCount = sc.m_uiChunkCapacity = 0;
    }
}

// The cap lets block indexes and free counts fit in a uint8_t. Class 100 would get 256 blocks and
// is cut to 255, class 101 gets 253 and class 256 gets 100. The class must not be 0, since it is
// the divisor.
unsigned int NiSmallBlockPool::BlocksPerChunk(size_t sizeClass)
{
    size_t blocks = CHUNK_BUDGET / sizeClass;
    return blocks > 255 ? 255u : static_cast<unsigned int>(blocks);
}

bool NiSmallBlockPool::ChunkHolds(const SizeClass& sc, const Chunk& chunk, const unsigned char* block)
{
    return block >= chunk.m_pucData && block < chunk.m_pucData + sc.m_uiBlockSize * sc.m_ucBlocksPerChunk;
}

// Grows the chunk array by exactly one entry and fills the new chunk's free chain. The array's
// storage grows by half again when full: growing the storage one entry at a time would copy the
// whole array for every chunk, which a class of thousands of chunks (many models loaded) pays dearly.
bool NiSmallBlockPool::AddChunk(SizeClass& sc)
{
    if (sc.m_uiChunkCount == sc.m_uiChunkCapacity) {
        // The capacity runs 0, 4, 8, 12, 18: at least four entries more, then half again.
        const uint32_t capacity = sc.m_uiChunkCapacity + std::max<uint32_t>(sc.m_uiChunkCapacity / 2, 4);
        auto* chunks = static_cast<Chunk*>(std::realloc(sc.m_pkChunks, sizeof(Chunk) * capacity));
        // A failed realloc leaves the old array in place, so the class goes on working with the
        // chunks it has.
        if (!chunks) {
            return false;
        }
        sc.m_pkChunks = chunks;
        sc.m_uiChunkCapacity = capacity;
    }
    auto* data = static_cast<unsigned char*>(std::malloc(sc.m_uiBlockSize * sc.m_ucBlocksPerChunk));
    if (!data) {
        return false;
    }
    // Each block names its successor. The last one names an index past the end, which is never
    // followed because m_ucFreeCount reaches 0 first.
    for (unsigned int i = 0; i < sc.m_ucBlocksPerChunk; ++i) {
        data[i * sc.m_uiBlockSize] = static_cast<unsigned char>(i + 1);
    }
    Chunk& chunk = sc.m_pkChunks[sc.m_uiChunkCount];
    chunk.m_pucData = data;
    chunk.m_ucFirstFree = 0;
    chunk.m_ucFreeCount = sc.m_ucBlocksPerChunk;
    sc.m_iAllocChunk = static_cast<int>(sc.m_uiChunkCount);
    ++sc.m_uiChunkCount;
    sc.m_iDeallocChunk = 0;
    return true;
}

void* NiSmallBlockPool::Allocate(size_t sizeClass)
{
    if (sizeClass == 0 || sizeClass > CLASS_COUNT) {
        return nullptr;
    }
    SizeClass& sc = m_akClasses[sizeClass - 1];
    NiSpinLockGuard lock(sc.m_kLock);

    // A full chunk cannot serve, so the choice is dropped and made again below.
    if (sc.m_iAllocChunk >= 0 && sc.m_pkChunks[sc.m_iAllocChunk].m_ucFreeCount == 0) {
        sc.m_iAllocChunk = -1;
    }
    // The wholly free chunk is taken even if the current one has room. Its mark is cleared because
    // it is about to lose a block.
    if (sc.m_iEmptyChunk >= 0) {
        sc.m_iAllocChunk = sc.m_iEmptyChunk;
        sc.m_iEmptyChunk = -1;
    }
    if (sc.m_iAllocChunk < 0) {
        uint32_t i = sc.m_uiSearchStart;
        while (i < sc.m_uiChunkCount && sc.m_pkChunks[i].m_ucFreeCount == 0) {
            ++i;
        }
        // The chunks passed over are full, so the next search may skip them; Free lowers this
        // index again when one of them gets a block back.
        sc.m_uiSearchStart = i;
        if (i < sc.m_uiChunkCount) {
            sc.m_iAllocChunk = static_cast<int>(i);
        }
        if (sc.m_iAllocChunk < 0 && !AddChunk(sc)) {
            return nullptr;
        }
    }

    Chunk& chunk = sc.m_pkChunks[sc.m_iAllocChunk];
    // In a new chunk the first free index is 0 and block 0 holds 1, so block 0 is returned and
    // block 1 is next. The link byte is read before the caller can overwrite it.
    unsigned char* block = chunk.m_pucData + chunk.m_ucFirstFree * sc.m_uiBlockSize;
    chunk.m_ucFirstFree = *block;
    --chunk.m_ucFreeCount;
    return block;
}

// Searches outward from the deallocation chunk: one further down, one further up, alternately,
// each direction stopping at its end of the array.
int NiSmallBlockPool::FindChunk(SizeClass& sc, const unsigned char* block)
{
    if (sc.m_uiChunkCount == 0) {
        return -1;
    }
    // From chunk 5 the order is 5, 4, 6, 3, 7 and so on, which is short when successive frees hit
    // neighbouring chunks.
    int start = sc.m_iDeallocChunk >= 0 ? sc.m_iDeallocChunk : 0;
    if (ChunkHolds(sc, sc.m_pkChunks[start], block)) {
        return start;
    }
    int down = start - 1;
    int up = start + 1;
    int count = static_cast<int>(sc.m_uiChunkCount);
    while (down >= 0 || up < count) {
        if (down >= 0) {
            if (ChunkHolds(sc, sc.m_pkChunks[down], block)) {
                return down;
            }
            --down;
        }
        if (up < count) {
            if (ChunkHolds(sc, sc.m_pkChunks[up], block)) {
                return up;
            }
            ++up;
        }
    }
    return -1;
}

// The deallocation chunk has just become wholly free while another chunk is already kept empty:
// one of the two goes. Afterwards the deallocation chunk is the one kept empty.
void NiSmallBlockPool::ReleaseSpareChunk(SizeClass& sc)
{
    // Only the last entry can be dropped without leaving a hole, so the chunk to release has to be
    // there. With five chunks, 1 empty and 3 just freed, chunk 4 moves to index 1, the old empty
    // chunk is released from the end, and 3 remains.
    int last = static_cast<int>(sc.m_uiChunkCount) - 1;
    if (sc.m_iDeallocChunk == last) {
        sc.m_iDeallocChunk = sc.m_iEmptyChunk;
    } else if (sc.m_iEmptyChunk != last) {
        Chunk spare = sc.m_pkChunks[sc.m_iEmptyChunk];
        sc.m_pkChunks[sc.m_iEmptyChunk] = sc.m_pkChunks[last];
        sc.m_pkChunks[last] = spare;
    }
    // The chunk moved from the end may have free blocks.
    sc.m_uiSearchStart = std::min(sc.m_uiSearchStart, static_cast<uint32_t>(sc.m_iEmptyChunk));
    std::free(sc.m_pkChunks[last].m_pucData);
    --sc.m_uiChunkCount;
    // The old index may name the chunk that moved or went away; the deallocation chunk is wholly
    // free and so can serve.
    sc.m_iAllocChunk = sc.m_iDeallocChunk;
}

void NiSmallBlockPool::Free(void* memory, size_t sizeClass)
{
    if (!memory || sizeClass == 0 || sizeClass > CLASS_COUNT) {
        return;
    }
    SizeClass& sc = m_akClasses[sizeClass - 1];
    NiSpinLockGuard lock(sc.m_kLock);

    auto* block = static_cast<unsigned char*>(memory);
    int found = FindChunk(sc, block);
    if (found < 0) {
        return;
    }
    sc.m_iDeallocChunk = found;
    // Keeps the rule that no chunk before the search start has a free block.
    sc.m_uiSearchStart = std::min(sc.m_uiSearchStart, static_cast<uint32_t>(found));
    Chunk& chunk = sc.m_pkChunks[found];
    *block = chunk.m_ucFirstFree;
    // The byte offset gives the index: in class 24, offset 72 is block 3. The pointer must be the
    // start of a block.
    chunk.m_ucFirstFree = static_cast<uint8_t>((block - chunk.m_pucData) / sc.m_uiBlockSize);
    ++chunk.m_ucFreeCount;

    if (chunk.m_ucFreeCount == sc.m_ucBlocksPerChunk) {
        if (sc.m_iEmptyChunk >= 0 && sc.m_iEmptyChunk != found) {
            ReleaseSpareChunk(sc);
        }
        // Read from the field and not from found, because ReleaseSpareChunk may have changed the
        // index.
        sc.m_iEmptyChunk = sc.m_iDeallocChunk;
    }
}

unsigned int NiSmallBlockPool::GetChunkCount(size_t sizeClass)
{
    if (sizeClass == 0 || sizeClass > CLASS_COUNT) {
        return 0;
    }
    SizeClass& sc = m_akClasses[sizeClass - 1];
    NiSpinLockGuard lock(sc.m_kLock);
    return sc.m_uiChunkCount;
}

unsigned int NiSmallBlockPool::GetFreeBlockCount(size_t sizeClass)
{
    if (sizeClass == 0 || sizeClass > CLASS_COUNT) {
        return 0;
    }
    SizeClass& sc = m_akClasses[sizeClass - 1];
    NiSpinLockGuard lock(sc.m_kLock);
    unsigned int total = 0;
    for (uint32_t i = 0; i < sc.m_uiChunkCount; ++i) {
        total += sc.m_pkChunks[i].m_ucFreeCount;
    }
    return total;
}

bool NiSmallBlockPool::Contains(const void* block, size_t sizeClass)
{
    if (sizeClass == 0 || sizeClass > CLASS_COUNT) {
        return false;
    }
    SizeClass& sc = m_akClasses[sizeClass - 1];
    NiSpinLockGuard lock(sc.m_kLock);
    // A plain walk from the front that leaves the shortcuts as they are.
    for (uint32_t i = 0; i < sc.m_uiChunkCount; ++i) {
        if (ChunkHolds(sc, sc.m_pkChunks[i], static_cast<const unsigned char*>(block))) {
            return true;
        }
    }
    return false;
}
