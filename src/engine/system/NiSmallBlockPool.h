#pragma once
// The standard allocator's small-block pool: 256 size classes, class s serving blocks of exactly
// s bytes out of chunks of min(25600 / s, 255) blocks. Inside a chunk the first byte of every free
// block holds the index of the next free block, so a free block is found in constant time; the
// search for the chunk of a freed block starts where the previous free happened. At most one wholly
// free chunk is kept per class; a second one is released at once.
// Each class has its own (spin) lock. Internal to NiStandardAllocator.

#include "engine/system/NiSpinLock.h"

#include <cstddef>
#include <cstdint>

class NiSmallBlockPool {
public:
    static constexpr unsigned int CLASS_COUNT = 256;
    static constexpr unsigned int CHUNK_BUDGET = 25600;

    NiSmallBlockPool();
    ~NiSmallBlockPool();  // frees every chunk, class 256 first down to class 1
    NiSmallBlockPool(const NiSmallBlockPool&) = delete;
    NiSmallBlockPool& operator=(const NiSmallBlockPool&) = delete;

    void* Allocate(size_t sizeClass);             // null when out of memory
    void Free(void* block, size_t sizeClass);     // a block no chunk of the class holds is ignored

    static unsigned int BlocksPerChunk(size_t sizeClass);
    unsigned int GetChunkCount(size_t sizeClass);
    unsigned int GetFreeBlockCount(size_t sizeClass);
    bool Contains(const void* block, size_t sizeClass);

private:
    struct Chunk {
        unsigned char* m_pucData;
        uint8_t m_ucFirstFree;
        uint8_t m_ucFreeCount;
    };
    struct SizeClass {
        uint32_t m_uiBlockSize = 0;
        uint8_t m_ucBlocksPerChunk = 0;
        Chunk* m_pkChunks = nullptr;
        uint32_t m_uiChunkCount = 0;
        uint32_t m_uiChunkCapacity = 0;
        // Indexes into m_pkChunks, -1 for none (the array moves when it grows).
        int m_iAllocChunk = -1;
        int m_iDeallocChunk = -1;
        int m_iEmptyChunk = -1;
        // No chunk before this index has a free block: the search for the first chunk with one starts
        // here instead of at the front, which a class of thousands of full chunks would pay on every fill.
        uint32_t m_uiSearchStart = 0;
        NiSpinLock m_kLock;  // held only for a few steps, never nested
    };

    static bool ChunkHolds(const SizeClass& sc, const Chunk& chunk, const unsigned char* block);
    static int FindChunk(SizeClass& sc, const unsigned char* block);
    static bool AddChunk(SizeClass& sc);
    static void ReleaseSpareChunk(SizeClass& sc);

    SizeClass m_akClasses[CLASS_COUNT];  // entry s - 1 serves class s
    uint32_t m_uiChunkBudget = CHUNK_BUDGET;
};
