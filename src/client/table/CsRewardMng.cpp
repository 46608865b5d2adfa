#include "client/table/CsRewardMng.h"

#include "client/table/FixedText.h"
#include "client/table/RecordLookup.h"
#include "client/table/TableSection.h"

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
    GROUP kDropped; // a group whose number came before is read whole and dropped: the first group stays
    return ReadGroupedSection(
        kReader, sizeof(sINFO),
        [&](int32_t nGroup) -> GROUP& {
            const auto [it, bNew] = m_mapGroup.try_emplace(nGroup);
            kDropped.clear();
            return bNew ? it->second : kDropped;
        },
        [&](GROUP& kGroup) {
            auto pReward = std::make_unique<sINFO>();
            if (!kReader.Read(*pReward))
                return false;
            TerminateFixedText(pReward->szText);
            TerminateFixedText(pReward->szCol2);
            TerminateFixedText(pReward->szEndTime);
            const uint16_t nNumber = pReward->nNumber;
            kGroup.try_emplace(nNumber, std::move(pReward)); // the first record of a number stays
            return true;
        });
}

bool CsRewardMng::_LoadOtherMode(int /*nMode*/)
{
    return false;
}
