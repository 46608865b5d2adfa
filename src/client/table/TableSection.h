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
// record (the last one wins), which is the rule of most tables.
template <typename TRecord, typename KeyOf>
bool ReadPlainSection(CsTableReader& kReader, CsRecordMap<TRecord>& kMap, KeyOf&& keyOf)
{
    return ReadPlainSection<TRecord>(kReader, [&](const TRecord& kRecord) {
        kMap[static_cast<uint32_t>(keyOf(kRecord))] = std::make_unique<TRecord>(kRecord);
        return true;
    });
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
