#pragma once
// The lookups every table manager shares.
//
// A record map is the main map of most managers: record id (unsigned 32-bit) to a record the manager owns.
// An inline map keeps its values in the map nodes. Tables are filled once at start-up and read-only
// afterwards, so these lookups take no lock; none of them ever inserts.

#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>

// Id to owned record. Erasing or clearing frees the record; a key stored again frees the earlier one.
template <typename T> using CsRecordMap = std::map<uint32_t, std::unique_ptr<T>>;

// The record stored under the id, or null when the id is absent (or its slot holds no record).
template <typename T> T* FindRecord(const CsRecordMap<T>& kMap, uint32_t nId)
{
    const auto it = kMap.find(nId);
    return it == kMap.end() ? nullptr : it->second.get();
}

// A pointer to the value stored under the key, to be read in place; null when the key is absent.
template <typename K, typename V, typename C, typename A>
V* FindEntry(std::map<K, V, C, A>& kMap, const K& kKey)
{
    const auto it = kMap.find(kKey);
    return it == kMap.end() ? nullptr : &it->second;
}
template <typename K, typename V, typename C, typename A>
const V* FindEntry(const std::map<K, V, C, A>& kMap, const K& kKey)
{
    const auto it = kMap.find(kKey);
    return it == kMap.end() ? nullptr : &it->second;
}

// The value stored under the key, or a shared empty value when the key is absent; for the lists kept per
// map, where a map with nothing placed simply has no entry. Never inserts.
template <typename K, typename V, typename C, typename A>
const V& FindOrEmpty(const std::map<K, V, C, A>& kMap, const std::type_identity_t<K>& kKey)
{
    static const V s_kEmpty{};
    const auto it = kMap.find(kKey);
    return it == kMap.end() ? s_kEmpty : it->second;
}

// True when the key is present in an ordered map.
template <typename K, typename V, typename C, typename A>
bool MapHasKey(const std::map<K, V, C, A>& kMap, const K& kKey)
{
    return kMap.find(kKey) != kMap.end();
}

// Frees every record of the map and leaves it empty.
template <typename T> void ClearRecordMap(CsRecordMap<T>& kMap)
{
    kMap.clear();
}
