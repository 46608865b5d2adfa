#pragma once
// Wraps another allocator, records every live block and surrounds it with guard bytes.
//
// Each block is filled with GUARD_BYTE when handed out, and with guards on, `alignment` bytes of
// GUARD_BYTE sit on either side of it. Problems are reported through EngineMessageHook (never
// hidden): a free or reallocation of an address the tracker does not know (never allocated, or
// already freed: nothing is freed then), damaged guard bytes found at free, and inconsistencies
// found by the full check. Every operation runs under one lock.

#include "engine/system/NiAllocator.h"
#include "engine/system/NiCriticalSection.h"

#include <cstdint>
#include <new>

// Thrown when the tracker cannot obtain memory for its own records.
class NiTrackingOutOfMemory : public std::bad_alloc {
public:
    const char* what() const noexcept override
    {
        return "Unable to allocate RAM for internal memory tracking data";
    }
};

class NiTrackingAllocator : public NiAllocator {
public:
    static constexpr uint8_t GUARD_BYTE = 0xBD;
    static constexpr unsigned int BUCKET_COUNT = 4096;

    // Takes ownership of `wrapped`. The client uses (standard allocator, 65536, 4096, false, true).
    NiTrackingAllocator(NiAllocator* wrapped, unsigned int initialRecords, unsigned int recordsPerGrowth,
                        bool checkAfterEachChange, bool guardBytes);
    ~NiTrackingAllocator() override;  // frees the records and deletes the wrapped allocator
    NiTrackingAllocator(const NiTrackingAllocator&) = delete;
    NiTrackingAllocator& operator=(const NiTrackingAllocator&) = delete;

    void* Allocate(size_t& size, size_t& alignment, NiMemKind kind, bool sizeKnownOnFree,
                   const char* file, int line, const char* function) override;
    void Deallocate(void* memory, NiMemKind kind, size_t size) override;
    void* Reallocate(void* memory, size_t& size, size_t& alignment, NiMemKind kind,
                     bool sizeKnownOnFree, size_t currentSize,
                     const char* file, int line, const char* function) override;
    bool RecordExternalBlock(void* memory, size_t size, NiMemKind kind,
                             const char* file, int line, const char* function) override;
    bool ForgetExternalBlock(void* memory, NiMemKind kind) override;
    void Initialize() override;   // serial 0, statistics cleared, then the wrapped Initialize
    void Shutdown() override;     // the wrapped Shutdown
    // True for a live block with intact guards; also answers for an address a few bytes into one.
    bool IsValidBlock(const void* memory) override;
    virtual void ResetStatistics();

    struct Statistics {
        uint64_t liveBlocks = 0, peakBlocks = 0, totalBlocks = 0;
        uint64_t liveBytes = 0, peakBytes = 0, totalBytes = 0;
        uint64_t externalBlocks = 0, externalBytes = 0;
        uint64_t unwrittenBytes = 0;  // bytes still holding GUARD_BYTE when their block was freed
        uint64_t problemsReported = 0;
        float peakBlocksTime = 0.0f, peakBytesTime = 0.0f;
    };
    Statistics GetStatistics();
    // Runs the full check now; false (and reported) when anything is inconsistent.
    bool CheckAllRecords();
    unsigned int GetRecordBlockCount();  // blocks of records obtained so far (first block included)
    NiAllocator* GetWrappedAllocator() const { return m_pkWrapped; }

private:
    struct Record;
    struct RecordBlock;

    Record* FindRecord(const void* address) const;
    Record* TakeRecord();
    void ReturnRecord(Record* record);
    void GrowRecords(unsigned int count);
    void LinkRecord(Record* record);
    void UnlinkRecord(Record* record);
    bool GuardsIntact(const Record& record, unsigned int* damagedBefore, unsigned int* damagedAfter) const;
    bool CheckAllLocked(char* problem, size_t problemSize) const;
    void CountAllocation(size_t bytes, float time);
    void Report(const char* text);

    NiAllocator* m_pkWrapped;
    uint32_t m_uiSerial = 0;
    Statistics m_kStats;
    bool m_bGuardBytes;
    uint8_t m_ucGuardByte = GUARD_BYTE;
    bool m_bCheckAfterEachChange;
    Record* m_apkBuckets[BUCKET_COUNT] = {};
    Record* m_pkFreeRecords = nullptr;
    RecordBlock* m_pkRecordBlocks = nullptr;
    unsigned int m_uiRecordsPerGrowth;
    NiCriticalSection m_kLock;
};
