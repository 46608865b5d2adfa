/*
 * Routes each request by size, alignment and kind to the small-block pool, the store of kept large
 * blocks or the aligned heap. Where the size will not come back on free, Allocate writes it in
 * front of the block, and Deallocate reads it there to find the way back. Reallocate keeps the
 * block, resizes it on the heap, or falls back on Allocate, copy and Deallocate. Sizes travel by
 * reference and come back enlarged by the prefix, so the steps must keep the requested and the
 * whole size apart.
 */
#include "engine/system/NiStandardAllocator.h"

#include "engine/system/NiLargeBlockCache.h"
#include "engine/system/NiSmallBlockPool.h"

#include <cstdint>
#include <cstring>
#include <malloc.h>

namespace {

// The one process-wide pool and store of large blocks, between Initialize and Shutdown.
NiSmallBlockPool* s_pkPool = nullptr;
NiLargeBlockCache* s_pkLargeBlocks = nullptr;

// Pool classes are exact sizes on 32-bit builds; pointer-width multiples on 64-bit builds.
constexpr size_t kPoolGranule = sizeof(void*) == 4 ? 1 : sizeof(void*);

bool IsAlignedKind(NiMemKind kind)
{
    return kind == NiMemKind::AlignedAlloc || kind == NiMemKind::AlignedRealloc;
}

// AlignedRealloc is in both tests because a reallocation takes a block and gives one back.
bool IsAlignedFreeKind(NiMemKind kind)
{
    return kind == NiMemKind::AlignedRealloc || kind == NiMemKind::AlignedFree;
}

// Allocate and Reallocate share this test, so they agree on which blocks carry a prefix.
bool UsesPrefix(size_t alignment, NiMemKind kind, bool sizeKnownOnFree)
{
    return alignment == NI_MEM_DEFAULT_ALIGNMENT && !sizeKnownOnFree && !IsAlignedKind(kind);
}

void WritePrefix(unsigned char* block, size_t size)
{
    std::memcpy(block, &size, NI_MEM_PREFIX_SIZE);
}

size_t ReadPrefix(const unsigned char* block)
{
    size_t size;
    std::memcpy(&size, block, NI_MEM_PREFIX_SIZE);
    return size;
}

} // namespace

size_t NiStandardAllocator::PoolClassFor(size_t size)
{
    if (size == 0 || size > MAX_POOLED_SIZE) {
        return 0;
    }
    // On a 64-bit build 13 bytes give (13 + 7) / 8 * 8 = 16; on a 32-bit build they stay 13.
    // Rounding cannot pass MAX_POOLED_SIZE, since 256 is itself a multiple of 8.
    return (size + kPoolGranule - 1) / kPoolGranule * kPoolGranule;
}

void* NiStandardAllocator::HeapAllocate(size_t size, size_t alignment)
{
    if (alignment < NI_MEM_DEFAULT_ALIGNMENT) {
        alignment = NI_MEM_DEFAULT_ALIGNMENT;
    }
    return _aligned_malloc(size, alignment);
}

// Blocks from _aligned_malloc must go back through _aligned_free, never through plain free.
void NiStandardAllocator::HeapFree(void* block)
{
    _aligned_free(block);
}

void* NiStandardAllocator::Allocate(size_t& size, size_t& alignment, NiMemKind kind, bool sizeKnownOnFree,
                                    const char*, int, const char*)
{
    bool prefix = UsesPrefix(alignment, kind, sizeKnownOnFree);
    if (prefix) {
        // Added before the size is compared with the pool limit, so a request of exactly 256 bytes
        // that needs a prefix is served as a large block.
        size += NI_MEM_PREFIX_SIZE;
    }
    unsigned char* block;
    if (IsAlignedKind(kind) || size > MAX_POOLED_SIZE || alignment != NI_MEM_DEFAULT_ALIGNMENT) {
        const bool keepable = !IsAlignedKind(kind) && alignment == NI_MEM_DEFAULT_ALIGNMENT && s_pkLargeBlocks;
        // The store is asked first, and the heap only when it has nothing to give.
        block = keepable ? static_cast<unsigned char*>(s_pkLargeBlocks->Take(size)) : nullptr;
        if (!block) {
            block = static_cast<unsigned char*>(HeapAllocate(size, alignment));
        }
    } else if (s_pkPool) {
        // A pool that cannot grow makes the request fail; the heap is not tried instead.
        block = static_cast<unsigned char*>(s_pkPool->Allocate(PoolClassFor(size)));
    } else {
        block = nullptr;  // used outside Initialize/Shutdown
    }
    if (!block) {
        return nullptr;
    }
    if (prefix) {
        WritePrefix(block, size);
        return block + NI_MEM_PREFIX_SIZE;
    }
    return block;
}

void NiStandardAllocator::Deallocate(void* memory, NiMemKind kind, size_t size)
{
    if (!memory) {
        return;
    }
    auto* block = static_cast<unsigned char*>(memory);
    // Passing a size tells this method that the block has no prefix. Without one, the prefix gives
    // the whole size and the pointer steps back to the true start of the block.
    if (!IsAlignedFreeKind(kind) && size == NI_MEM_SIZE_UNKNOWN) {
        block -= NI_MEM_PREFIX_SIZE;
        size = ReadPrefix(block);
    }
    // Pooled blocks are told apart by size alone (NI_MEM_SIZE_UNKNOWN counts as large).
    if (size > MAX_POOLED_SIZE) {
        // A large block of known size goes to the store; an aligned one may need more than the default.
        const bool keepable = !IsAlignedFreeKind(kind) && size != NI_MEM_SIZE_UNKNOWN && s_pkLargeBlocks;
        // A block the store does not keep is still ours to free.
        if (!keepable || !s_pkLargeBlocks->Keep(block, size)) {
            HeapFree(block);
        }
    } else if (s_pkPool) {
        s_pkPool->Free(block, PoolClassFor(size));
    }
    // else: a small block after Shutdown; its chunk is gone with the pool.
}

void* NiStandardAllocator::Reallocate(void* memory, size_t& size, size_t& alignment, NiMemKind kind,
                                      bool sizeKnownOnFree, size_t currentSize,
                                      const char* file, int line, const char* function)
{
    if (!memory) {
        return Allocate(size, alignment, kind, sizeKnownOnFree, file, line, function);
    }
    auto* block = static_cast<unsigned char*>(memory);
    bool hadPrefix = false;
    if (!IsAlignedFreeKind(kind) && currentSize == NI_MEM_SIZE_UNKNOWN && !sizeKnownOnFree) {
        hadPrefix = true;
        block -= NI_MEM_PREFIX_SIZE;
        currentSize = ReadPrefix(block);
    }
    size_t requested = size;
    bool keepsPrefix = UsesPrefix(alignment, kind, sizeKnownOnFree);
    if (keepsPrefix) {
        size += NI_MEM_PREFIX_SIZE;
    }
    // The block already has room, so it stays where it is and its prefix is left alone. If the
    // prefix says 120 and 80 are needed in all, the caller gets the same pointer and a size of
    // 120.
    if (hadPrefix && size <= currentSize) {
        size = currentSize;
        return memory;
    }

    // Resizing on the heap needs a block that came from there, so without an aligned kind both the
    // old and the new size must be above the pool limit. A block that crosses the limit, or stays
    // below it, is copied instead.
    if (IsAlignedKind(kind) || (currentSize != NI_MEM_SIZE_UNKNOWN && currentSize > MAX_POOLED_SIZE &&
                                size > MAX_POOLED_SIZE)) {
        size_t heapAlignment = alignment < NI_MEM_DEFAULT_ALIGNMENT ? NI_MEM_DEFAULT_ALIGNMENT : alignment;
        auto* moved = static_cast<unsigned char*>(_aligned_realloc(block, size, heapAlignment));
        // The old block is untouched when this fails, and still belongs to the caller.
        if (!moved) {
            return nullptr;
        }
        if (hadPrefix && keepsPrefix) {
            WritePrefix(moved, size);
            return moved + NI_MEM_PREFIX_SIZE;
        }
        return moved;
    }

    // A block whose size nobody knows cannot be measured for the copy.
    if (currentSize == NI_MEM_SIZE_UNKNOWN) {
        return nullptr;
    }
    // The copy starts after the prefix, so the prefix does not count as contents.
    size_t oldUsable = hadPrefix ? currentSize - NI_MEM_PREFIX_SIZE : currentSize;
    // Allocate adds the prefix itself; starting from the enlarged size would count it twice.
    size = requested;
    void* fresh = Allocate(size, alignment, kind, sizeKnownOnFree, file, line, function);
    // The old block has not been given back yet, so a failure loses nothing.
    if (!fresh) {
        return nullptr;
    }
    // The smaller size bounds the copy: growing from 40 to 100 copies 40 bytes, shrinking from 100
    // to 24 copies 24.
    std::memcpy(fresh, memory, oldUsable < requested ? oldUsable : requested);
    // The old block goes back with its whole size, as the start of the block.
    Deallocate(block, kind, currentSize);
    return fresh;
}

bool NiStandardAllocator::RecordExternalBlock(void*, size_t, NiMemKind, const char*, int, const char*)
{
    return false;
}

bool NiStandardAllocator::ForgetExternalBlock(void*, NiMemKind)
{
    return false;
}

void NiStandardAllocator::Initialize()
{
    // A second call keeps the existing pool, and with it the blocks already handed out.
    if (!s_pkPool) {
        s_pkPool = new NiSmallBlockPool;
    }
    if (!s_pkLargeBlocks) {
        s_pkLargeBlocks = new NiLargeBlockCache;
    }
}

// Pooled blocks still in use die with their chunks, while large blocks in use stay valid and can
// be freed on the heap later. The pointers are reset so that later calls see there is no pool or
// store. No lock guards them, so other threads must have stopped allocating and freeing.
void NiStandardAllocator::Shutdown()
{
    delete s_pkPool;
    s_pkPool = nullptr;
    delete s_pkLargeBlocks;
    s_pkLargeBlocks = nullptr;
}

bool NiStandardAllocator::IsValidBlock(const void*)
{
    return true;
}

unsigned int NiStandardAllocator::GetBlocksPerChunk(size_t sizeClass)
{
    // Class 0 is caught here because BlocksPerChunk divides by it.
    return sizeClass ? NiSmallBlockPool::BlocksPerChunk(sizeClass) : 0;
}

// These inspection calls expect a class from PoolClassFor, not a byte count: on a 64-bit build a
// 13-byte block is counted under class 16.
unsigned int NiStandardAllocator::GetChunkCount(size_t sizeClass)
{
    return s_pkPool ? s_pkPool->GetChunkCount(sizeClass) : 0;
}

unsigned int NiStandardAllocator::GetFreeBlockCount(size_t sizeClass)
{
    return s_pkPool ? s_pkPool->GetFreeBlockCount(sizeClass) : 0;
}

bool NiStandardAllocator::IsPoolBlock(const void* memory, size_t sizeClass)
{
    return s_pkPool && s_pkPool->Contains(memory, sizeClass);
}

bool NiStandardAllocator::PoolExists()
{
    return s_pkPool != nullptr;
}

unsigned int NiStandardAllocator::GetKeptLargeBlockCount()
{
    return s_pkLargeBlocks ? s_pkLargeBlocks->GetBlockCount() : 0;
}
