#include "client/table/CsBattleTableMng.h"

CsBattleTableMng* g_pBattleTableMng = nullptr;

namespace {

constexpr size_t kKeyBytes = 2 * sizeof(int32_t); // key and entry count
constexpr size_t kBaseSetBytes = 1 + 4 + 4 + 4 + CsBattleTableMng::kNumberCount * 4; // with an empty text
constexpr size_t kRewardBytes = sizeof(uint32_t) + sizeof(int32_t);

// Reads one section: per key, the key and the count of its entries, then the entries through readEntry
// (appended to the key's list, which exists from then on even when the count is 0).
template <typename TEntry, typename ReadEntry>
bool ReadKeyLists(CsTableReader& kReader, std::map<int32_t, std::vector<TEntry>>& kMap, size_t nEntryBytes,
                  ReadEntry&& readEntry)
{
    int32_t nKeys = 0;
    if (!kReader.ReadCount(nKeys, kKeyBytes))
        return false;
    for (int32_t i = 0; i < nKeys; ++i) {
        int32_t nKey = 0;
        int32_t nEntries = 0;
        if (!kReader.Read(nKey) || !kReader.ReadCount(nEntries, nEntryBytes))
            return false;
        std::vector<TEntry>& vList = kMap[nKey];
        for (int32_t j = 0; j < nEntries; ++j) {
            TEntry kEntry{};
            if (!readEntry(kEntry))
                return false;
            vList.push_back(std::move(kEntry));
        }
    }
    return true;
}

} // namespace

void CsBattleTableMng::Delete()
{
    m_mapReward.clear();
    m_mapEnterable.clear();
    m_mapBaseSet.clear();
}

bool CsBattleTableMng::_ReadFile(CsTableReader& kReader)
{
    return ReadBaseSet(kReader) && ReadReward(kReader) && ReadEnterable(kReader);
}

bool CsBattleTableMng::ReadBaseSet(CsTableReader& kReader)
{
    return ReadKeyLists(kReader, m_mapBaseSet, kBaseSetBytes, [&](sBASE_SET& kSet) {
        return kReader.Read(kSet.nFlag) && kReader.Read(kSet.nGroup) && kReader.Read(kSet.nValue) &&
               ReadBinText(kReader, kSet.kText) && kReader.Read(kSet.aNumber);
    });
}

bool CsBattleTableMng::ReadReward(CsTableReader& kReader)
{
    return ReadKeyLists(kReader, m_mapReward, kRewardBytes, [&](sREWARD& kReward) {
        return kReader.Read(kReward.nFirst) && kReader.Read(kReward.nSecond);
    });
}

bool CsBattleTableMng::ReadEnterable(CsTableReader& kReader)
{
    return ReadKeyLists(kReader, m_mapEnterable, sizeof(uint32_t),
                        [&](uint32_t& nValue) { return kReader.Read(nValue); });
}
