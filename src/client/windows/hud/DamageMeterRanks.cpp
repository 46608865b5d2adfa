// The damage meter's ranking entries and the order of a ranking.
#include "client/windows/hud/DamageMeterContents.h"

namespace {

// Whole damage per second of a fight; none without elapsed time.
int64_t FightDPS(int64_t nDamage, float fElapsed)
{
    if (!(fElapsed > 0.0f))
        return 0;
    return static_cast<int64_t>(static_cast<double>(nDamage) / static_cast<double>(fElapsed));
}

} // namespace

bool DamageMeterContents::sRankBase::AdvanceTime(float) { return false; }

bool DamageMeterContents::sDPSRankData::AdvanceTime(float fSeconds)
{
    if (bCounting == 0)
        return false;
    fElapsed += fSeconds;
    nDPS = FightDPS(nFightDamage, fElapsed);
    return true;
}

void DamageMeterContents::sDPSRankData::StartFight()
{
    bCounting = 1;
    fElapsed = 0.0f;
    nFightDamage = 0;
}

void DamageMeterContents::sDPSRankData::AddDamage(uint32_t nAmount)
{
    if (bCounting == 0)
        StartFight();
    nFightDamage += nAmount;
}

void DamageMeterContents::sDPSRankData::EndFight()
{
    if (bCounting == 0)
        return;
    bCounting = 0;
    const int64_t nFight = FightDPS(nFightDamage, fElapsed);
    if (nFight > 0)
        nAverage = nAverage > 0 ? (nAverage + nFight) >> 1 : nAverage + nFight;
    fElapsed = 0.0f;
    nDPS = 0;
    nFightDamage = 0;
}

int64_t DamageMeterContents::sDPSRankData::GetRankValue() const
{
    if (nAverage == 0)
        return nDPS;
    return nDPS != 0 ? (nAverage + nDPS) >> 1 : nAverage;
}

void DamageMeterContents::SortRanking(RankList& kList)
{
    // The list's own sort is a stable merge sort: run over the reversed list, equal values keep the
    // later entry first.
    kList.reverse();
    kList.sort([](const std::unique_ptr<sRankBase>& pA, const std::unique_ptr<sRankBase>& pB) {
        return pA->GetRankValue() > pB->GetRankValue();
    });
}
