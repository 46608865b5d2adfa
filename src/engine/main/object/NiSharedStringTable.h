#pragma once
// The process-wide table behind NiSharedString: 513 buckets of handles, one block per distinct text.
//
// A block holds its reference count (the table's own reference plus one per handle), the text's
// length, its bucket and the zero-terminated text. Interning and the final release run under one
// re-entrant lock; everything else only touches the interlocked count. The final release is two
// steps: the holder's decrement to 1 happens outside the lock, and the table frees the block only if
// the count is still exactly 1 under the lock, so a string interned again in between survives.
//
// Created first by the core library's start-up and destroyed last by its shutdown. Blocks still
// referenced when the table is destroyed stay allocated.

#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <vector>

class NiSharedStringTable : public NiMemObject {
public:
    static constexpr uint32_t BUCKET_COUNT = 513;

    static void Create();   // no effect when the table exists
    static void Destroy();  // no effect when there is none
    static NiSharedStringTable* Get() { return ms_pkTable; }

    // The handle of the text with one new reference for the caller; null for a null text or when
    // there is no table.
    char* Intern(const char* text);
    // The handle of an equal text (same pointer, or same length and bytes), or null. Adds no reference.
    char* Find(const char* text, uint32_t length);
    // Second step of a release, after the holder's own decrement gave 1: frees the block when only
    // the table still holds it. `bucket` must be read from the block before that decrement.
    void Release(char* handle, uint32_t bucket);

    uint32_t GetStringCount();  // distinct strings held (diagnostics)

    static uint32_t HashBucket(const char* text, uint32_t length);  // h = h * 33 + signed byte, mod 513

    // Block access for handles.
    static uint32_t GetLength(const char* handle);
    static uint32_t GetRefCount(const char* handle);
    static uint32_t GetBucket(const char* handle);
    static void AddRef(char* handle);
    static uint32_t DecRef(char* handle);  // returns the new count

private:
    NiSharedStringTable() = default;
    char* FindLocked(const char* text, uint32_t length) const;

    static NiSharedStringTable* ms_pkTable;

    std::vector<char*> m_akBuckets[BUCKET_COUNT];
    uint32_t m_uiStrings = 0;
    NiCriticalSection m_kLock;
};
