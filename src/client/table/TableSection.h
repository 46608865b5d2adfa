#pragma once
// Readers of the section shapes that table files share. A table file is a fixed sequence of sections
// with no header or trailer; each table's loader reads its sections in order with these.
//
// Records are read whole, byte for byte, into the file record type. Every file record type carries a
// static_assert on its size and field offsets, so the same bytes mean the same fields on x86-64 and i686.

#include "client/table/CsTableReader.h"
#include "client/table/RecordLookup.h"

#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// A plain section: int32 count, then count records of sizeof(TRecord). Calls onRecord(record) for each;
// onRecord returns false to stop the load (the reader is then failed). False when the file is malformed.
template <typename TRecord, typename OnRecord>
bool ReadPlainSection(CsTableReader& kReader, OnRecord&& onRecord)
{
    static_assert(std::is_trivially_copyable_v<TRecord>, "file records are copied as raw bytes");
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, sizeof(TRecord)))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        TRecord kRecord;
        if (!kReader.Read(kRecord))
            return false;
        if (!onRecord(kRecord)) {
            kReader.Fail();
            return false;
        }
    }
    return true;
}

// A plain section stored in a record map under keyOf(record); a key met again replaces the earlier
// record (the last one wins), which is the rule of most tables. `fix` runs on each stored copy, e.g. to
// close its texts.
template <typename TRecord, typename KeyOf, typename Fix>
bool ReadPlainSection(CsTableReader& kReader, CsRecordMap<TRecord>& kMap, KeyOf&& keyOf, Fix&& fix)
{
    return ReadPlainSection<TRecord>(kReader, [&](const TRecord& kRecord) {
        auto pRecord = std::make_unique<TRecord>(kRecord);
        fix(*pRecord);
        kMap[static_cast<uint32_t>(keyOf(kRecord))] = std::move(pRecord);
        return true;
    });
}
template <typename TRecord, typename KeyOf>
bool ReadPlainSection(CsTableReader& kReader, CsRecordMap<TRecord>& kMap, KeyOf&& keyOf)
{
    return ReadPlainSection(kReader, kMap, std::forward<KeyOf>(keyOf), [](TRecord&) {});
}

// A keyed section: int32 count, then per record an int32 key followed by the record (the key is not part
// of the record). Calls onRecord(key, record); onRecord returns false to stop the load.
template <typename TRecord, typename OnRecord>
bool ReadKeyedSection(CsTableReader& kReader, OnRecord&& onRecord)
{
    static_assert(std::is_trivially_copyable_v<TRecord>, "file records are copied as raw bytes");
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, sizeof(int32_t) + sizeof(TRecord)))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        int32_t nKey = 0;
        TRecord kRecord;
        if (!kReader.Read(nKey) || !kReader.Read(kRecord))
            return false;
        if (!onRecord(nKey, kRecord)) {
            kReader.Fail();
            return false;
        }
    }
    return true;
}

// A keyed section stored in a record map under its key; a key met again replaces the earlier record (the
// last one wins). `fix` runs on each stored copy, e.g. to close its texts.
template <typename TRecord, typename Fix>
bool ReadKeyedRecords(CsTableReader& kReader, CsRecordMap<TRecord>& kMap, Fix&& fix)
{
    return ReadKeyedSection<TRecord>(kReader, [&](int32_t nKey, const TRecord& kRecord) {
        auto pRecord = std::make_unique<TRecord>(kRecord);
        fix(*pRecord);
        kMap[static_cast<uint32_t>(nKey)] = std::move(pRecord);
        return true;
    });
}
template <typename TRecord> bool ReadKeyedRecords(CsTableReader& kReader, CsRecordMap<TRecord>& kMap)
{
    return ReadKeyedRecords(kReader, kMap, [](TRecord&) {});
}

// A pair section: int32 count, then count pairs of an int32 key and an int32 value; a key met again
// takes the later value.
inline bool ReadPairSection(CsTableReader& kReader, std::map<int32_t, int32_t>& kMap)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, 2 * sizeof(int32_t)))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        int32_t nKey = 0;
        int32_t nValue = 0;
        if (!kReader.Read(nKey) || !kReader.Read(nValue))
            return false;
        kMap[nKey] = nValue;
    }
    return true;
}

// One group: an int32 key, an int32 item count, then that many items. Once key and count are read,
// `groupOf(key)` gives the container the items go to (so a group of no items still makes its entry; what a
// key met again does is the caller's rule), and `readItem(container)` reads one item into it, returning
// false when the file is malformed. `nSmallestItem` is the least size one item takes, for the count check.
template <typename GroupOf, typename ReadItem>
bool ReadGroup(CsTableReader& kReader, size_t nSmallestItem, GroupOf&& groupOf, ReadItem&& readItem)
{
    int32_t nKey = 0;
    int32_t nItems = 0;
    if (!kReader.Read(nKey) || !kReader.ReadCount(nItems, nSmallestItem))
        return false;
    auto&& kGroup = groupOf(nKey);
    for (int32_t i = 0; i < nItems; ++i)
        if (!readItem(kGroup))
            return false;
    return true;
}

// A grouped section: int32 group count, then that many groups as ReadGroup reads them.
template <typename GroupOf, typename ReadItem>
bool ReadGroupedSection(CsTableReader& kReader, size_t nSmallestItem, GroupOf&& groupOf, ReadItem&& readItem)
{
    constexpr size_t kSmallestGroup = 2 * sizeof(int32_t); // a key and a zero count
    int32_t nGroups = 0;
    if (!kReader.ReadCount(nGroups, kSmallestGroup))
        return false;
    for (int32_t i = 0; i < nGroups; ++i)
        if (!ReadGroup(kReader, nSmallestItem, groupOf, readItem))
            return false;
    return true;
}

// A grouped section kept as lists: each group's items are appended, in file order, to the list under its
// key (a key met again adds to its list). `readEntry(entry)` fills one value-initialised entry and returns
// false when the file is malformed; an entry it fails on is not kept.
template <typename TEntry, typename ReadEntry>
bool ReadGroupedLists(CsTableReader& kReader, std::map<int32_t, std::vector<TEntry>>& kMap, size_t nSmallestEntry,
                      ReadEntry&& readEntry)
{
    return ReadGroupedSection(
        kReader, nSmallestEntry, [&](int32_t nKey) -> std::vector<TEntry>& { return kMap[nKey]; },
        [&](std::vector<TEntry>& vList) {
            TEntry kEntry{};
            if (!readEntry(kEntry))
                return false;
            vList.push_back(std::move(kEntry));
            return true;
        });
}
