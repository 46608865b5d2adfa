#pragma once
// A table of entries by integer key (window types, content ids, flow ids, ...), one entry per key. The
// library that owns the entries registers them from its install file; its removal puts the whole table
// back as it found it (Save before, Restore after), so a test's own entries survive an installation.
// Main thread only.

#include <map>
#include <utility>

template <class V>
class Registry
{
public:
    using Table = std::map<int, V>;

    // Registers the key's entry and returns the one it replaced (a default-made V when there was none).
    V Register(int nKey, V kEntry)
    {
        V kReplaced = Unregister(nKey);
        m_kTable.emplace(nKey, std::move(kEntry));
        return kReplaced;
    }
    // Forgets the key's entry and returns it (a default-made V when there was none).
    V Unregister(int nKey)
    {
        const auto it = m_kTable.find(nKey);
        if (it == m_kTable.end())
            return V{};
        V kEntry = std::move(it->second);
        m_kTable.erase(it);
        return kEntry;
    }
    // The key's entry, or null.
    const V* Find(int nKey) const
    {
        const auto it = m_kTable.find(nKey);
        return it != m_kTable.end() ? &it->second : nullptr;
    }
    bool IsEmpty() const { return m_kTable.empty(); }

    // The whole table, and putting one back (what an installation's removal does).
    const Table& Save() const { return m_kTable; }
    void Restore(Table kTable) { m_kTable = std::move(kTable); }

private:
    Table m_kTable;
};
