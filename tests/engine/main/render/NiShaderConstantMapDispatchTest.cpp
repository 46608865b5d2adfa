// The base's InsertEntry, which every renderer's constant map uses: the duplicate test over the
// map's entries and the kind dispatch.
#include "engine/main/render/NiShaderConstantMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records which per-kind operation the base called and keeps what it was asked to add.
class RecordingConstantMap : public NiShaderConstantMap {
public:
    // The recorder adds no state of its own here, so a new map starts with no entries and an empty
    // last-called name.
    RecordingConstantMap() : NiShaderConstantMap(0) {}

    uint32_t InsertPredefinedEntry(const char* key, uint32_t extra, uint32_t, const char*) override
    {
        // This operation receives no flags, so the stored entry gets the kind bits alone. An entry
        // kept without them could not match a later insertion of the same predefined key.
        return Record("predefined", key, KIND_PREDEFINED << KIND_SHIFT, extra);
    }
    uint32_t InsertAttributeEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t, uint32_t, const char*,
                                  uint32_t, uint32_t, const void*, bool) override
    {
        return Record("attribute", key, flags, extra);
    }
    uint32_t InsertConstantEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t, uint32_t, const char*,
                                 uint32_t, uint32_t, const void*, bool) override
    {
        return Record("constant", key, flags, extra);
    }
    uint32_t InsertGlobalEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t, uint32_t, const char*,
                               uint32_t, uint32_t, const void*, bool) override
    {
        return Record("global", key, flags, extra);
    }
    uint32_t InsertOperatorEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t, uint32_t,
                                 const char*) override
    {
        return Record("operator", key, flags, extra);
    }
    uint32_t InsertObjectEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t, const char*) override
    {
        return Record("object", key, flags, extra);
    }

    // This count and the indexed getter below are the base's only view of the stored entries,
    // since the vector is private. The duplicate test depends on both agreeing with what Record
    // stored.
    uint32_t GetEntryCount() const override { return static_cast<uint32_t>(m_kEntries.size()); }
    NiShaderConstantEntry* GetEntryAtIndex(uint32_t index) const override
    {
        // The cast gives both arms of the conditional one type, a plain pointer. An index past the
        // end gives null, and the map keeps ownership of what it returns.
        return index < m_kEntries.size() ? static_cast<NiShaderConstantEntry*>(m_kEntries[index]) : nullptr;
    }

    // Goes through the base's InsertEntry, not straight to an override, so the duplicate test and
    // the dispatch both run. Only the key, flags and extra vary; the other arguments are fixed,
    // and the overrides ignore them, so the local value need not outlive the call.
    uint32_t Add(const char* key, uint32_t flags, uint32_t extra)
    {
        const float value = 1.0f;
        return InsertEntry(key, flags, extra, 0, 1, nullptr, 4, 4, &value, true);
    }

    // Stays empty until an override runs, which lets a test tell a refused insertion from a
    // dispatched one.
    std::string m_kLastCalled;

private:
    // Keeps a real entry for each call so that a later Add has something to collide with. It
    // returns RESULT_OK each time, so any other result a test sees was produced by the base.
    uint32_t Record(const char* operation, const char* key, uint32_t flags, uint32_t extra)
    {
        m_kLastCalled = operation;
        NiShaderConstantEntryPtr entry = new NiShaderConstantEntry;
        entry->SetKey(NiSharedString(key));
        entry->SetFlags(flags);
        entry->SetExtra(extra);
        m_kEntries.push_back(entry);
        return RESULT_OK;
    }

    // The smart pointers keep the entries alive for as long as the map lives.
    std::vector<NiShaderConstantEntryPtr> m_kEntries;
};

} // namespace

// The highest hexadecimal digit of the flags chooses the operation: 1 to 6 each reach one
// override, while 0 and 7 reach none and give RESULT_UNKNOWN. The lower digits vary in the table
// without affecting the choice.
TEST(NiShaderConstantMap, InsertEntryPicksTheOperationOfTheKind)
{
    struct Case {
        uint32_t flags;
        const char* operation;  // empty: none is called
        uint32_t result;
    };
    const Case cases[] = {
        {0x10000007u, "constant", NiShaderConstantMap::RESULT_OK},
        {0x20000000u, "predefined", NiShaderConstantMap::RESULT_OK},
        {0x30000007u, "attribute", NiShaderConstantMap::RESULT_OK},
        {0x40000007u, "global", NiShaderConstantMap::RESULT_OK},
        {0x50000007u, "operator", NiShaderConstantMap::RESULT_OK},
        {0x60000207u, "object", NiShaderConstantMap::RESULT_OK},
        {0x00000007u, "", NiShaderConstantMap::RESULT_UNKNOWN},
        {0x70000007u, "", NiShaderConstantMap::RESULT_UNKNOWN},
    };
    for (const Case& c : cases) {
        // A new map for each case means the last-called name starts empty and no earlier entry can
        // turn the insertion into a duplicate.
        NiPointer<RecordingConstantMap> map = new RecordingConstantMap;
        EXPECT_EQ(map->Add("Key", c.flags, 0), c.result) << std::hex << c.flags;
        EXPECT_EQ(map->m_kLastCalled, c.operation) << std::hex << c.flags;
    }
}

// Each case stores one Tint entry and then offers a second. Only a match in key, flags and extra
// together is refused; a difference in any one of them makes a separate entry.
TEST(NiShaderConstantMap, InsertEntryRefusesTheSameKeyFlagsAndExtra)
{
    struct Case {
        const char* key;
        uint32_t flags;
        uint32_t extra;
        uint32_t result;
        const char* why;
    };
    const Case cases[] = {
        {"Tint", 0x10000007u, 0, NiShaderConstantMap::RESULT_DUPLICATE, "the same entry"},
        {"TINT", 0x10000007u, 0, NiShaderConstantMap::RESULT_DUPLICATE, "keys compare in any case"},
        {"Tint", 0x10000007u, 1, NiShaderConstantMap::RESULT_OK, "another extra"},
        {"Tint", 0x10000008u, 0, NiShaderConstantMap::RESULT_OK, "other flags"},
        {"Shade", 0x10000007u, 0, NiShaderConstantMap::RESULT_OK, "another key"},
    };
    for (const Case& c : cases) {
        NiPointer<RecordingConstantMap> map = new RecordingConstantMap;
        // A failure here ends the test, because the cases mean nothing unless the first entry is
        // in place.
        ASSERT_EQ(map->Add("Tint", 0x10000007u, 0), NiShaderConstantMap::RESULT_OK);
        // Forgets the call made for the first entry; otherwise the name would still read
        // "constant" after a refused second insertion.
        map->m_kLastCalled.clear();
        EXPECT_EQ(map->Add(c.key, c.flags, c.extra), c.result) << c.why;
        // An accepted entry brings the count from one to two, and a duplicate leaves it at one.
        EXPECT_EQ(map->GetEntryCount(), c.result == NiShaderConstantMap::RESULT_OK ? 2u : 1u) << c.why;
        // A duplicate must be caught before the dispatch, so no override may have run for it.
        EXPECT_EQ(map->m_kLastCalled.empty(), c.result != NiShaderConstantMap::RESULT_OK) << c.why;
    }
}
