#pragma once
// The engine's default allocator: small blocks from per-size pools, large and aligned blocks from
// the run time's aligned heap. Freed large blocks of known size are kept for later large requests of
// about their size (NiLargeBlockCache), so their pages stay mapped.
//
// A request with the default alignment whose size will not be passed back on free gets a size
// prefix (NI_MEM_PREFIX_SIZE bytes in front, holding the enlarged size). Pooled blocks are those of
// at most MAX_POOLED_SIZE bytes, prefix included; the pool is one process-wide object created by
// Initialize and freed, every chunk with it, by Shutdown.

#include "engine/system/NiAllocator.h"

class NiStandardAllocator : public NiAllocator {
public:
    static constexpr size_t MAX_POOLED_SIZE = 256;

    void* Allocate(size_t& size, size_t& alignment, NiMemKind kind, bool sizeKnownOnFree,
                   const char* file, int line, const char* function) override;
    void Deallocate(void* memory, NiMemKind kind, size_t size) override;
    void* Reallocate(void* memory, size_t& size, size_t& alignment, NiMemKind kind,
                     bool sizeKnownOnFree, size_t currentSize,
                     const char* file, int line, const char* function) override;
    bool RecordExternalBlock(void* memory, size_t size, NiMemKind kind,
                             const char* file, int line, const char* function) override;  // false
    bool ForgetExternalBlock(void* memory, NiMemKind kind) override;                      // false
    void Initialize() override;
    void Shutdown() override;
    bool IsValidBlock(const void* memory) override;  // true

    // --- pool inspection (diagnostics and tests) ---
    // The size class that serves a pooled block of `size` bytes (0 when not pooled). Exactly the
    // size on 32-bit builds; rounded up to pointer width on 64-bit builds, which keeps blocks aligned.
    static size_t PoolClassFor(size_t size);
    static unsigned int GetBlocksPerChunk(size_t sizeClass);  // min(25600 / class, 255)
    static unsigned int GetChunkCount(size_t sizeClass);      // 0 when the pool does not exist
    static unsigned int GetFreeBlockCount(size_t sizeClass);  // over all chunks of the class
    static bool IsPoolBlock(const void* memory, size_t sizeClass);  // inside a chunk of the class
    static bool PoolExists();
    static unsigned int GetKeptLargeBlockCount();  // freed large blocks waiting to serve again

private:
    static void* HeapAllocate(size_t size, size_t alignment);
    static void HeapFree(void* block);
};
