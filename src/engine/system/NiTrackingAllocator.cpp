/*
 * Hands out blocks from a wrapped allocator and keeps a record of each in a hash table keyed by
 * the address the caller holds. Allocation widens the request by the guards, fills the block, then
 * stamps and links a record from the free list. Freeing finds that record, checks the guards,
 * passes the wrapped allocator's own pointer down and recycles the record. Records, statistics and
 * the serial share m_kLock; once construction is done, the private helpers other than Report
 * expect it to be held. Messages are formatted under the lock and shown after its release.
 */
#include "engine/system/NiTrackingAllocator.h"

#include "engine/system/EngineServices.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

#include <windows.h>

// One record per live block. The address is pointer-sized: the record must tell every block of a
// 64-bit process apart.
struct NiTrackingAllocator::Record {
    uint32_t m_uiSerial;  // UINT32_MAX while the record is free
    // Lies past the front guard, so it is not the pointer the wrapped allocator knows.
    unsigned char* m_pucAddress;  // as returned to the caller
    size_t m_stAlignment;         // also the guard width
    // The caller's byte count without guards; the back guard starts this many bytes after
    // m_pucAddress.
    size_t m_stRequested;
    size_t m_stObtained;          // what the wrapped allocator took, guards and prefix included
    Record* m_pkPrev;
    Record* m_pkNext;             // also links the free list
    uint32_t m_uiThreadId;
    float m_fTime;
    NiMemKind m_eKind;
    // Only the pointers are kept, here and for the function name, so the texts must outlive the
    // record, as string literals do.
    const char* m_pcFile;
    const char* m_pcFunction;
    int m_iLine;

    // Fills in who asked for the block and when; the alignment is left to the caller.
    void Stamp(uint32_t serial, unsigned char* address, size_t requested, size_t obtained, float time,
               NiMemKind kind, const char* file, const char* function, int line)
    {
        m_uiSerial = serial;
        m_pucAddress = address;
        m_stRequested = requested;
        m_stObtained = obtained;
        m_uiThreadId = GetCurrentThreadId();
        m_fTime = time;
        m_eKind = kind;
        m_pcFile = file ? file : "";
        m_pcFunction = function ? function : "";
        m_iLine = line;
    }
};

// Header of one malloc'ed array of records, which starts right behind it; the blocks form a list
// so that the destructor can free them.
struct NiTrackingAllocator::RecordBlock {
    RecordBlock* m_pkNext;
    unsigned int m_uiCount;
    Record* Records() { return reinterpret_cast<Record*>(this + 1); }
};

namespace {

constexpr uint32_t kFreeSerial = UINT32_MAX;
constexpr const char* kCaption = "Memory tracker";
constexpr size_t kReportSize = 512;

unsigned int BucketOf(const void* address)
{
    // Drops the low 4 bits and keeps the next 12, giving an index from 0 to 4095, which must stay
    // below BUCKET_COUNT. Address 0x12345670 gives 0x567, and addresses 0x10000 apart share a
    // bucket.
    return static_cast<unsigned int>((reinterpret_cast<uintptr_t>(address) >> 4) & 0xFFF);
}

} // namespace

NiTrackingAllocator::NiTrackingAllocator(NiAllocator* wrapped, unsigned int initialRecords,
                                         unsigned int recordsPerGrowth, bool checkAfterEachChange, bool guardBytes)
    : m_pkWrapped(wrapped),
      m_bGuardBytes(guardBytes),
      m_bCheckAfterEachChange(checkAfterEachChange),
      m_uiRecordsPerGrowth(recordsPerGrowth ? recordsPerGrowth : 1)
{
    // A count of zero is raised to 1, here and for later growth, because TakeRecord relies on
    // GrowRecords leaving at least one free record.
    GrowRecords(initialRecords ? initialRecords : 1);
}

NiTrackingAllocator::~NiTrackingAllocator()
{
    while (m_pkRecordBlocks) {
        RecordBlock* next = m_pkRecordBlocks->m_pkNext;
        std::free(m_pkRecordBlocks);
        m_pkRecordBlocks = next;
    }
    delete m_pkWrapped;
}

// --- records ---------------------------------------------------------------------------------------

void NiTrackingAllocator::GrowRecords(unsigned int count)
{
    // Taken from malloc, not from the wrapped allocator, so the tracker's own memory neither
    // enters the statistics nor needs a record.
    auto* block = static_cast<RecordBlock*>(std::malloc(sizeof(RecordBlock) + sizeof(Record) * count));
    if (!block) {
        throw NiTrackingOutOfMemory();
    }
    block->m_pkNext = m_pkRecordBlocks;
    block->m_uiCount = count;
    m_pkRecordBlocks = block;
    Record* records = block->Records();
    for (unsigned int i = 0; i < count; ++i) {
        // The array is raw memory at this point; ReturnRecord sets every field, so it serves as
        // the initialisation as well as filling the free list.
        ReturnRecord(&records[i]);
    }
}

NiTrackingAllocator::Record* NiTrackingAllocator::TakeRecord()
{
    if (!m_pkFreeRecords) {
        GrowRecords(m_uiRecordsPerGrowth);
    }
    Record* record = m_pkFreeRecords;
    m_pkFreeRecords = record->m_pkNext;
    // While free, m_pkNext was the free-list link; it is cleared before the record takes its place
    // in a bucket.
    record->m_pkNext = nullptr;
    return record;
}

void NiTrackingAllocator::ReturnRecord(Record* record)
{
    // The caller must have unlinked the record first, since the address and both links are wiped
    // here. A free serial found in a bucket would also fail the full check as being above the
    // current one.
    record->m_uiSerial = kFreeSerial;
    record->m_pucAddress = nullptr;
    record->m_stAlignment = record->m_stRequested = record->m_stObtained = 0;
    record->m_pkPrev = nullptr;
    record->m_uiThreadId = 0;
    record->m_fTime = -FLT_MAX;
    record->m_eKind = NiMemKind::None;
    record->m_pcFile = record->m_pcFunction = "";
    record->m_iLine = 0;
    record->m_pkNext = m_pkFreeRecords;
    m_pkFreeRecords = record;
}

void NiTrackingAllocator::LinkRecord(Record* record)
{
    // A reference to the bucket slot, so the assignment at the end changes the table itself. The
    // address must be stamped before this call, as it picks the bucket.
    Record*& head = m_apkBuckets[BucketOf(record->m_pucAddress)];
    record->m_pkPrev = nullptr;
    record->m_pkNext = head;
    if (head) {
        head->m_pkPrev = record;
    }
    head = record;
}

void NiTrackingAllocator::UnlinkRecord(Record* record)
{
    if (record->m_pkPrev) {
        record->m_pkPrev->m_pkNext = record->m_pkNext;
    } else {
        // With no predecessor the record is the head, and its slot is found again from its
        // address. The address must therefore still be the one it was linked under.
        m_apkBuckets[BucketOf(record->m_pucAddress)] = record->m_pkNext;
    }
    if (record->m_pkNext) {
        record->m_pkNext->m_pkPrev = record->m_pkPrev;
    }
    record->m_pkPrev = record->m_pkNext = nullptr;
}

NiTrackingAllocator::Record* NiTrackingAllocator::FindRecord(const void* address) const
{
    for (Record* r = m_apkBuckets[BucketOf(address)]; r; r = r->m_pkNext) {
        if (r->m_pucAddress == address) {
            return r;
        }
    }
    return nullptr;
}

// Compares m_stAlignment bytes on each side. For 100 bytes with alignment 16 these are offsets -16
// to -1 and 100 to 115 from the caller's address. Either count pointer may be null when only the
// verdict matters.
bool NiTrackingAllocator::GuardsIntact(const Record& record, unsigned int* damagedBefore,
                                       unsigned int* damagedAfter) const
{
    unsigned int before = 0;
    unsigned int after = 0;
    const unsigned char* start = record.m_pucAddress - record.m_stAlignment;
    const unsigned char* end = record.m_pucAddress + record.m_stRequested;
    for (size_t i = 0; i < record.m_stAlignment; ++i) {
        before += start[i] != m_ucGuardByte;
        after += end[i] != m_ucGuardByte;
    }
    if (damagedBefore) {
        *damagedBefore = before;
    }
    if (damagedAfter) {
        *damagedAfter = after;
    }
    return before == 0 && after == 0;
}

// Counts the caller's bytes, not the guards. A peak moves only when exceeded, so its time is that
// of the first moment the value was reached.
void NiTrackingAllocator::CountAllocation(size_t bytes, float time)
{
    Statistics& s = m_kStats;
    ++s.liveBlocks;
    ++s.totalBlocks;
    s.liveBytes += bytes;
    s.totalBytes += bytes;
    if (s.liveBlocks > s.peakBlocks) {
        s.peakBlocks = s.liveBlocks;
        s.peakBlocksTime = time;
    }
    if (s.liveBytes > s.peakBytes) {
        s.peakBytes = s.liveBytes;
        s.peakBytesTime = time;
    }
}

// Called with the lock released: the hook may show a box.
void NiTrackingAllocator::Report(const char* text)
{
    {
        NiCriticalSectionLock lock(m_kLock);
        ++m_kStats.problemsReported;
    }
    EngineMessageHook(text, kCaption, nullptr);
}

// --- allocation --------------------------------------------------------------------------------------

void* NiTrackingAllocator::Allocate(size_t& size, size_t& alignment, NiMemKind kind, bool sizeKnownOnFree,
                                    const char* file, int line, const char* function)
{
    // Filled under the lock and reported after it; an empty text means there is nothing to report.
    char problem[kReportSize] = "";
    void* result = nullptr;
    {
        NiCriticalSectionLock lock(m_kLock);
        float time = EngineClockSeconds();
        size_t requested = size;
        // Copied because the wrapped allocator gets both size and alignment by reference and can
        // change them.
        size_t requestedAlignment = alignment;
        // A guard as wide as the alignment keeps the caller's address aligned. A request for 100
        // bytes aligned to 16 asks the wrapped allocator for 132 and returns its pointer plus 16.
        size_t guard = m_bGuardBytes ? alignment : 0;
        size += 2 * guard;
        auto* block = static_cast<unsigned char*>(
            m_pkWrapped->Allocate(size, alignment, kind, sizeKnownOnFree, file, line, function));
        if (!block) {
            return nullptr;
        }
        CountAllocation(requested, time);
        if (guard) {
            std::memset(block, GUARD_BYTE, guard);
            block += guard;
            std::memset(block + requested, GUARD_BYTE, guard);
        }
        // Marks the contents as unwritten; Deallocate counts the bytes that still hold this value.
        std::memset(block, GUARD_BYTE, requested);

        Record* record = TakeRecord();
        record->Stamp(m_uiSerial, block, requested, size, time, kind, file, function, line);
        record->m_stAlignment = requestedAlignment;
        LinkRecord(record);
        if (m_bCheckAfterEachChange) {
            CheckAllLocked(problem, sizeof(problem));
        }
        // Advanced after the check, which accepts a record whose serial equals the current one.
        ++m_uiSerial;
        result = block;
    }
    if (problem[0]) {
        Report(problem);
    }
    return result;
}

void NiTrackingAllocator::Deallocate(void* memory, NiMemKind kind, size_t size)
{
    if (!memory) {
        return;
    }
    char problem[kReportSize] = "";
    char damage[kReportSize] = "";
    {
        NiCriticalSectionLock lock(m_kLock);
        Record* record = FindRecord(memory);
        if (!record) {
            SafeFormat(problem, sizeof(problem),
                       "Free of %p (kind %u), which is not a live block: never allocated, or already freed. "
                       "Nothing was freed.",
                       memory, static_cast<unsigned int>(kind));
        } else {
            // Checked while the block is still recorded, so that existing damage can be reported
            // with its address and serial.
            if (m_bCheckAfterEachChange) {
                CheckAllLocked(problem, sizeof(problem));
            }
            // If 60 of 100 bytes were overwritten with other values, this adds 40. A byte the
            // caller set to GUARD_BYTE counts as unwritten too.
            for (size_t i = 0; i < record->m_stRequested; ++i) {
                m_kStats.unwrittenBytes += record->m_pucAddress[i] == GUARD_BYTE;
            }
            unsigned char* block = record->m_pucAddress;
            // External blocks were not allocated here and have no guards, so their address and
            // size go down unchanged.
            if (m_bGuardBytes && record->m_eKind != NiMemKind::External) {
                unsigned int before = 0;
                unsigned int after = 0;
                if (!GuardsIntact(*record, &before, &after)) {
                    SafeFormat(damage, sizeof(damage),
                               "Guard bytes damaged around block %p (%u bytes, serial %u, kind %u): "
                               "%u before it, %u after it.",
                               memory, static_cast<unsigned int>(record->m_stRequested), record->m_uiSerial,
                               static_cast<unsigned int>(record->m_eKind), before, after);
                }
                // Back to the pointer the wrapped allocator returned. A known size must grow to
                // match, from 100 to 132 with 16-byte guards, while the unknown marker must stay
                // as it is.
                block -= record->m_stAlignment;
                if (size != NI_MEM_SIZE_UNKNOWN) {
                    size += 2 * record->m_stAlignment;
                }
            }
            m_pkWrapped->Deallocate(block, kind, size);

            --m_kStats.liveBlocks;
            m_kStats.liveBytes -= record->m_stRequested;
            UnlinkRecord(record);
            ReturnRecord(record);
            // Skipped when the first check already failed, so that its message is not overwritten.
            if (m_bCheckAfterEachChange && !problem[0]) {
                CheckAllLocked(problem, sizeof(problem));
            }
        }
    }
    if (damage[0]) {
        Report(damage);
    }
    if (problem[0]) {
        Report(problem);
    }
}

void* NiTrackingAllocator::Reallocate(void* memory, size_t& size, size_t& alignment, NiMemKind kind,
                                      bool sizeKnownOnFree, size_t currentSize,
                                      const char* file, int line, const char* function)
{
    // A null block is a plain allocation and a zero size is a plain free. Both are passed on
    // before the lock is taken.
    if (!memory) {
        return Allocate(size, alignment, kind, sizeKnownOnFree, file, line, function);
    }
    if (size == 0) {
        Deallocate(memory, kind, NI_MEM_SIZE_UNKNOWN);
        return nullptr;
    }
    char problem[kReportSize] = "";
    void* result = nullptr;
    {
        NiCriticalSectionLock lock(m_kLock);
        Record* record = FindRecord(memory);
        if (!record) {
            SafeFormat(problem, sizeof(problem),
                       "Reallocation of %p (kind %u), which is not a live block: never allocated, or already "
                       "freed. Nothing was changed.",
                       memory, static_cast<unsigned int>(kind));
        } else {
            float time = EngineClockSeconds();
            size_t requested = size;
            size_t oldRequested = record->m_stRequested;
            // The guard width comes from the record, not from the alignment argument, because it
            // must match the layout the block already has.
            size_t guard = (m_bGuardBytes && record->m_eKind != NiMemKind::External) ? record->m_stAlignment : 0;
            unsigned char* block = record->m_pucAddress - guard;
            size += 2 * guard;
            if (currentSize != NI_MEM_SIZE_UNKNOWN) {
                currentSize += 2 * guard;
            }
            auto* moved = static_cast<unsigned char*>(m_pkWrapped->Reallocate(
                block, size, alignment, kind, sizeKnownOnFree, currentSize, file, line, function));
            // On failure the record and statistics stay as they were and null is returned.
            if (moved) {
                unsigned char* user = moved + guard;
                if (guard) {
                    std::memset(moved, GUARD_BYTE, guard);
                    std::memset(user + requested, GUARD_BYTE, guard);
                }
                // Only the added bytes are marked unwritten. Growing from 100 to 150 fills offsets
                // 100 to 149, where the old back guard began; when shrinking to 40, the new back
                // guard starts at offset 40.
                if (requested > oldRequested) {
                    std::memset(user + oldRequested, GUARD_BYTE, requested - oldRequested);
                }
                // The block count stays the same, while totalBytes grows by the whole new size,
                // not by the difference.
                m_kStats.liveBytes -= oldRequested;
                m_kStats.liveBytes += requested;
                m_kStats.totalBytes += requested;
                // Must come before Stamp, which replaces the address that UnlinkRecord uses to
                // find the bucket. Stamp leaves m_stAlignment alone, so the guard width carries
                // over.
                UnlinkRecord(record);
                record->Stamp(m_uiSerial++, user, requested, size, time, kind, file, function, line);
                LinkRecord(record);
                if (m_bCheckAfterEachChange) {
                    CheckAllLocked(problem, sizeof(problem));
                }
                result = user;
            }
        }
    }
    if (problem[0]) {
        Report(problem);
    }
    return result;
}

bool NiTrackingAllocator::RecordExternalBlock(void* memory, size_t size, NiMemKind kind,
                                              const char* file, int line, const char* function)
{
    NiCriticalSectionLock lock(m_kLock);
    m_pkWrapped->RecordExternalBlock(memory, size, kind, file, line, function);
    float time = EngineClockSeconds();
    CountAllocation(size, time);
    ++m_kStats.externalBlocks;
    m_kStats.externalBytes += size;
    if (memory) {
        Record* record = TakeRecord();
        record->Stamp(m_uiSerial++, static_cast<unsigned char*>(memory), size, size, time, kind, file, function,
                      line);
        // Means no guards. The full check accepts a zero alignment only for NiMemKind::External,
        // so the kind passed in has to be that one.
        record->m_stAlignment = 0;
        LinkRecord(record);
    }
    return true;
}

bool NiTrackingAllocator::ForgetExternalBlock(void* memory, NiMemKind kind)
{
    if (!memory) {
        return true;
    }
    NiCriticalSectionLock lock(m_kLock);
    // An unknown address is ignored and not passed on to the wrapped allocator; the result is
    // still true.
    if (Record* record = FindRecord(memory)) {
        m_pkWrapped->ForgetExternalBlock(memory, kind);
        --m_kStats.liveBlocks;
        m_kStats.liveBytes -= record->m_stRequested;
        // The test keeps the unsigned counter from wrapping below zero.
        if (m_kStats.externalBlocks) {
            --m_kStats.externalBlocks;
            m_kStats.externalBytes -= record->m_stRequested;
        }
        UnlinkRecord(record);
        ReturnRecord(record);
    }
    return true;
}

void NiTrackingAllocator::Initialize()
{
    {
        // The lock ends with this scope because ResetStatistics takes it itself. Existing records
        // are not touched, so call this while no block is live: the full check compares them with
        // the serial and the live count.
        NiCriticalSectionLock lock(m_kLock);
        m_uiSerial = 0;
    }
    ResetStatistics();
    m_pkWrapped->Initialize();
}

void NiTrackingAllocator::Shutdown()
{
    m_pkWrapped->Shutdown();
}

void NiTrackingAllocator::ResetStatistics()
{
    NiCriticalSectionLock lock(m_kLock);
    m_kStats = Statistics();
}

bool NiTrackingAllocator::IsValidBlock(const void* memory)
{
    NiCriticalSectionLock lock(m_kLock);
    auto guardsOk = [this](const Record& r) {
        return !m_bGuardBytes || r.m_eKind == NiMemKind::External || GuardsIntact(r, nullptr, nullptr);
    };
    if (const Record* record = FindRecord(memory)) {
        return guardsOk(*record);
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(memory);
    // Steps back 4, 8, 16, 32, 64 and 128 bytes, looking for a block that starts there. For a
    // 100-byte block at 0x5000, 0x5040 is found at step 64, while 0x5080 is found at step 128 and
    // rejected as past the end. Other offsets, such as 12, do not find it. The bound on the
    // address stops the subtraction from wrapping.
    for (uintptr_t d = 4; d <= 128 && d <= address; d *= 2) {
        if (const Record* record = FindRecord(reinterpret_cast<const void*>(address - d))) {
            if (d > record->m_stRequested) {
                return false;
            }
            return guardsOk(*record);
        }
    }
    return false;
}

// --- checks and statistics ---------------------------------------------------------------------

bool NiTrackingAllocator::CheckAllLocked(char* problem, size_t problemSize) const
{
    // Stops at the first fault and describes it in the buffer. It visits every bucket and reads
    // every guard, so its cost grows with the number of live blocks.
    uint64_t records = 0;
    for (unsigned int b = 0; b < BUCKET_COUNT; ++b) {
        const Record* prev = nullptr;
        for (const Record* r = m_apkBuckets[b]; r; prev = r, r = r->m_pkNext) {
            ++records;
            bool external = r->m_eKind == NiMemKind::External;
            const char* fault = nullptr;
            if (r->m_uiSerial > m_uiSerial) {
                fault = "serial number from the future";
            } else if (r->m_stObtained < r->m_stRequested) {
                fault = "fewer bytes obtained than requested";
            } else if (r->m_stRequested == 0 || !r->m_pucAddress || (!external && r->m_stAlignment == 0)) {
                fault = "empty size, address or alignment";
            } else if (r->m_pkPrev != prev || BucketOf(r->m_pucAddress) != b) {
                // Each record must point back to the one just visited and hash to the bucket it
                // was found in.
                fault = "broken bucket links";
            } else if (m_bGuardBytes && !external && !GuardsIntact(*r, nullptr, nullptr)) {
                fault = "guard bytes damaged";
            }
            if (fault) {
                SafeFormat(problem, problemSize, "Memory check failed at block %p (serial %u): %s.",
                           static_cast<const void*>(r->m_pucAddress), r->m_uiSerial, fault);
                return false;
            }
        }
    }
    // Catches records lost from or added to the table without a matching count.
    if (records != m_kStats.liveBlocks) {
        SafeFormat(problem, problemSize, "Memory check failed: %llu records for %llu live blocks.",
                   static_cast<unsigned long long>(records), static_cast<unsigned long long>(m_kStats.liveBlocks));
        return false;
    }
    return true;
}

bool NiTrackingAllocator::CheckAllRecords()
{
    char problem[kReportSize] = "";
    bool ok;
    {
        NiCriticalSectionLock lock(m_kLock);
        ok = CheckAllLocked(problem, sizeof(problem));
    }
    if (!ok) {
        Report(problem);
    }
    return ok;
}

NiTrackingAllocator::Statistics NiTrackingAllocator::GetStatistics()
{
    NiCriticalSectionLock lock(m_kLock);
    // Returned as a copy made under the lock, so the figures belong to one moment.
    return m_kStats;
}

unsigned int NiTrackingAllocator::GetRecordBlockCount()
{
    NiCriticalSectionLock lock(m_kLock);
    unsigned int count = 0;
    for (RecordBlock* b = m_pkRecordBlocks; b; b = b->m_pkNext) {
        ++count;
    }
    return count;
}
