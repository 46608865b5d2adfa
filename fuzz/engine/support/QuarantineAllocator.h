#pragma once
// The fuzz harness's engine allocator: makes a use after free or a double free show at once.
//
// A freed block is filled with FREED_BYTE and kept aside until QUARANTINE_BYTES of later frees have
// pushed it out, so a read through a dangling pointer meets the fill (a virtual call through it
// crashes) instead of a reused block; a second free of a block is reported. New blocks are filled
// with NEW_BYTE. Any single request above fuzz::MaxAllocation() is reported as a fault of the input.
// Live blocks are counted, so a target can see that an input left nothing behind.

#include "engine/system/NiAllocator.h"

#include <cstdint>
#include <deque>
#include <mutex>

class QuarantineAllocator : public NiAllocator {
public:
    static constexpr uint8_t NEW_BYTE = 0xCD;
    static constexpr uint8_t FREED_BYTE = 0xDD;
    static constexpr size_t QUARANTINE_BYTES = 32u << 20;

    ~QuarantineAllocator() override;

    void* Allocate(size_t& size, size_t& alignment, NiMemKind kind, bool sizeKnownOnFree, const char* file, int line,
                   const char* function) override;
    void Deallocate(void* memory, NiMemKind kind, size_t size) override;
    void* Reallocate(void* memory, size_t& size, size_t& alignment, NiMemKind kind, bool sizeKnownOnFree,
                     size_t currentSize, const char* file, int line, const char* function) override;
    bool RecordExternalBlock(void*, size_t, NiMemKind, const char*, int, const char*) override { return true; }
    bool ForgetExternalBlock(void*, NiMemKind) override { return true; }
    void Initialize() override {}
    void Shutdown() override;
    bool IsValidBlock(const void* memory) override;

    uint64_t GetLiveBlocks() const;

private:
    struct Header;
    static Header* HeaderOf(const void* memory);
    void Release(void* memory, const char* what);
    void FlushQuarantine(size_t keepBytes);  // under the lock

    mutable std::mutex m_lock;
    std::deque<Header*> m_quarantine;
    size_t m_quarantineBytes = 0;
    uint64_t m_liveBlocks = 0;
};
