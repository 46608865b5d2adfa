#include "client/table/CsRewardMng.h"

#include "client/table/FixedText.h"
#include "client/table/RecordLookup.h"

#include <utility>

CsRewardMng* g_pRewardMng = nullptr;

const CsRewardMng::GROUP* CsRewardMng::GetGroup(int32_t nGroup) const
{
    return FindEntry(m_mapGroup, nGroup);
}

const CsRewardMng::sINFO* CsRewardMng::FindReward(int32_t nGroup, uint16_t nNumber) const
{
    const GROUP* pGroup = GetGroup(nGroup);
    if (pGroup == nullptr)
        return nullptr;
    const auto it = pGroup->find(nNumber);
    return it == pGroup->end() ? nullptr : it->second.get();
}

void CsRewardMng::Delete()
{
    m_mapGroup.clear();
}

bool CsRewardMng::_ReadFile(CsTableReader& kReader)
{
    constexpr size_t kGroupBytes = 2 * sizeof(int32_t);
    int32_t nGroups = 0;
    if (!kReader.ReadCount(nGroups, kGroupBytes))
        return false;
    for (int32_t i = 0; i < nGroups; ++i) {
        int32_t nGroup = 0;
        int32_t nRecords = 0;
        if (!kReader.Read(nGroup) || !kReader.ReadCount(nRecords, sizeof(sINFO)))
            return false;
        GROUP kGroup;
        for (int32_t j = 0; j < nRecords; ++j) {
            auto pReward = std::make_unique<sINFO>();
            if (!kReader.Read(*pReward))
                return false;
            TerminateFixedText(pReward->szText);
            TerminateFixedText(pReward->szCol2);
            TerminateFixedText(pReward->szEndTime);
            const uint16_t nNumber = pReward->nNumber;
            kGroup.try_emplace(nNumber, std::move(pReward)); // the first record of a number stays
        }
        m_mapGroup.try_emplace(nGroup, std::move(kGroup)); // so does the first group of a number
    }
    return true;
}

bool CsRewardMng::_LoadOtherMode(int /*nMode*/)
{
    return false;
}
