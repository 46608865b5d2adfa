#include "client/table/CsBattleTableMng.h"

#include "client/table/TableSection.h"

CsBattleTableMng* g_pBattleTableMng = nullptr;

namespace {

constexpr size_t kBaseSetBytes = 1 + 4 + 4 + 4 + CsBattleTableMng::kNumberCount * 4; // with an empty text
constexpr size_t kRewardBytes = sizeof(uint32_t) + sizeof(int32_t);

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
    return ReadGroupedLists(kReader, m_mapBaseSet, kBaseSetBytes, [&](sBASE_SET& kSet) {
        return kReader.Read(kSet.nFlag) && kReader.Read(kSet.nGroup) && kReader.Read(kSet.nValue) &&
               ReadBinText(kReader, kSet.kText) && kReader.Read(kSet.aNumber);
    });
}

bool CsBattleTableMng::ReadReward(CsTableReader& kReader)
{
    return ReadGroupedLists(kReader, m_mapReward, kRewardBytes, [&](sREWARD& kReward) {
        return kReader.Read(kReward.nFirst) && kReader.Read(kReward.nSecond);
    });
}

bool CsBattleTableMng::ReadEnterable(CsTableReader& kReader)
{
    return ReadGroupedLists(kReader, m_mapEnterable, sizeof(uint32_t),
                        [&](uint32_t& nValue) { return kReader.Read(nValue); });
}
