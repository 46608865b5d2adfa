#include "engine/main/object/NiSharedStringTable.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

// Laid out in front of the text of every string. The length is 32-bit so that texts of 64 KiB and
// more are found again like any other instead of getting a new block on every intern.
struct StringBlock {
    std::atomic<uint32_t> m_uiRefCount;
    uint32_t m_uiLength;
    uint32_t m_uiBucket;
    char m_acText[4];  // the text and its terminator continue past the end of the struct
};
static_assert(offsetof(StringBlock, m_acText) == 12);

StringBlock* BlockOf(const char* handle)
{
    return reinterpret_cast<StringBlock*>(const_cast<char*>(handle) - offsetof(StringBlock, m_acText));
}

} // namespace

NiSharedStringTable* NiSharedStringTable::ms_pkTable = nullptr;

void NiSharedStringTable::Create()
{
    if (!ms_pkTable) {
        ms_pkTable = new NiSharedStringTable();
    }
}

void NiSharedStringTable::Destroy()
{
    delete ms_pkTable;
    ms_pkTable = nullptr;
}

uint32_t NiSharedStringTable::HashBucket(const char* text, uint32_t length)
{
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) {
        h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
    }
    return h % BUCKET_COUNT;
}

char* NiSharedStringTable::FindLocked(const char* text, uint32_t length) const
{
    for (char* handle : m_akBuckets[HashBucket(text, length)]) {
        if (!handle) {
            continue;
        }
        if (handle == text) {
            return handle;
        }
        if (BlockOf(handle)->m_uiLength == length && std::memcmp(handle, text, length) == 0) {
            return handle;
        }
    }
    return nullptr;
}

char* NiSharedStringTable::Find(const char* text, uint32_t length)
{
    if (!text) {
        return nullptr;
    }
    NiCriticalSectionLock lock(m_kLock);
    return FindLocked(text, length);
}

char* NiSharedStringTable::Intern(const char* text)
{
    if (!text) {
        return nullptr;
    }
    const size_t textLength = std::strlen(text);
    if (textLength > UINT32_MAX - 16) {
        return nullptr;
    }
    const uint32_t length = static_cast<uint32_t>(textLength);

    NiCriticalSectionLock lock(m_kLock);
    if (char* found = FindLocked(text, length)) {
        BlockOf(found)->m_uiRefCount.fetch_add(1, std::memory_order_relaxed);
        return found;
    }

    const size_t bytes = (offsetof(StringBlock, m_acText) + length + 1 + 3) & ~size_t(3);
    auto* block = static_cast<StringBlock*>(NiMemAlloc(bytes));
    if (!block) {
        return nullptr;
    }
    ::new (&block->m_uiRefCount) std::atomic<uint32_t>(2);  // the caller's reference and the table's
    block->m_uiLength = length;
    block->m_uiBucket = HashBucket(text, length);
    std::memcpy(block->m_acText, text, length + 1);

    std::vector<char*>& bucket = m_akBuckets[block->m_uiBucket];
    bool stored = false;
    for (char*& slot : bucket) {
        if (!slot) {
            slot = block->m_acText;
            stored = true;
            break;
        }
    }
    if (!stored) {
        bucket.push_back(block->m_acText);
    }
    ++m_uiStrings;
    return block->m_acText;
}

void NiSharedStringTable::Release(char* handle, uint32_t bucket)
{
    if (!handle || bucket >= BUCKET_COUNT) {
        return;
    }
    NiCriticalSectionLock lock(m_kLock);
    // The block may already be gone (freed by another releaser between our decrement and this lock),
    // so it is only touched once its pointer is found in the bucket. Any block found here with a
    // count of exactly 1 is held by the table alone and may go, whoever released it last.
    for (char*& slot : m_akBuckets[bucket]) {
        if (slot != handle) {
            continue;
        }
        StringBlock* block = BlockOf(handle);
        uint32_t expected = 1;
        if (block->m_uiRefCount.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) {
            slot = nullptr;
            --m_uiStrings;
            block->m_uiRefCount.~atomic();
            NiMemFree(block);
        }
        return;
    }
}

uint32_t NiSharedStringTable::GetStringCount()
{
    NiCriticalSectionLock lock(m_kLock);
    return m_uiStrings;
}

uint32_t NiSharedStringTable::GetLength(const char* handle)
{
    return handle ? BlockOf(handle)->m_uiLength : 0;
}

uint32_t NiSharedStringTable::GetRefCount(const char* handle)
{
    return handle ? BlockOf(handle)->m_uiRefCount.load(std::memory_order_relaxed) : 0;
}

void NiSharedStringTable::AddRef(char* handle)
{
    BlockOf(handle)->m_uiRefCount.fetch_add(1, std::memory_order_relaxed);
}

uint32_t NiSharedStringTable::GetBucket(const char* handle)
{
    return BlockOf(handle)->m_uiBucket;
}

uint32_t NiSharedStringTable::DecRef(char* handle)
{
    return BlockOf(handle)->m_uiRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
}
