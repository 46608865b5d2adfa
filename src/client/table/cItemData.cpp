// What tooltips and item use ask of one slot: whether its period ran out and its effect value.
#include "client/table/cItemData.h"

#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"

namespace {

// Time-limit kinds: 1 to 3 limit the item; only 2 and 3 run out by the end time.
constexpr uint8_t kTimeKindFirst = 1;
constexpr uint8_t kTimeKindRunsOutFirst = 2;
constexpr uint8_t kTimeKindLast = 3;

// Item kinds whose effect value is the slot's rate byte, the one that reads a rank record and the one
// whose linked id names a tamer skill.
constexpr uint16_t kRateKindFirst = 28;
constexpr uint16_t kRateKindLast = 30;
constexpr uint16_t kRankKind = 110;
constexpr uint16_t kTamerSkillKind = 180;

// The skill effect type whose values add to the item's effect value.
constexpr int32_t kEffectTypeValue = 16;

// Adds the values of the skill's effects of type 16 that are in use; false when the skill is missing.
bool AddSkillValues(int32_t nSkillCode, int32_t& nValue)
{
    const CsSkillMng::sINFO* pSkill =
        g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(nSkillCode)) : nullptr;
    if (pSkill == nullptr)
        return false;
    for (const CsSkillMng::sAPPLY& kApply : pSkill->aApply) {
        // An entry with sub-type 0 is not in use.
        if (kApply.nSubType != 0 && kApply.nType == kEffectTypeValue)
            nValue += kApply.nValue;
    }
    return true;
}

} // namespace

bool ItemHasTimeLimit(const CsItemMng::sINFO& kRecord)
{
    return kRecord.nTimeKind >= kTimeKindFirst && kRecord.nTimeKind <= kTimeKindLast;
}

bool cItemData::IsTimeOver(const CsItemMng::sINFO& kRecord, int32_t nServerTime) const
{
    if (kRecord.nTimeKind < kTimeKindRunsOutFirst || kRecord.nTimeKind > kTimeKindLast)
        return false;
    if (m_nEndTime == -1)
        return true;
    // The end time is a server time in seconds, unsigned on the wire.
    const uint32_t nEnd = static_cast<uint32_t>(m_nEndTime);
    return nEnd != 0 && nEnd <= static_cast<uint32_t>(nServerTime);
}

int32_t cItemData::GetEffectValue(int32_t nServerTime) const
{
    const CsItemMng::sINFO* pRecord = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), GetId()) : nullptr;
    if (pRecord == nullptr)
        return 0;
    const int32_t nBase = pRecord->GetBaseEffectValue();
    const int32_t nLinked = pRecord->nSkillCode;
    if (IsTimeOver(*pRecord, nServerTime) || nLinked == 0)
        return nBase;

    int32_t nSkillCode = nLinked;
    if (pRecord->nClass >= kRateKindFirst && pRecord->nClass <= kRateKindLast)
        return m_nRate;
    if (pRecord->nClass == kRankKind) {
        const CsItemMng::sRANK* pRank = FindRecord(g_pItemMng->GetRankMap(), static_cast<uint32_t>(nLinked));
        return pRank != nullptr ? pRank->nRank : nBase;
    }
    if (pRecord->nClass == kTamerSkillKind) {
        const CsSkillMng::sTAMER_SKILL* pTamerSkill = g_pSkillMng != nullptr ? g_pSkillMng->FindTamerSkill(-1, nLinked) : nullptr;
        if (pTamerSkill == nullptr)
            return nBase;
        nSkillCode = pTamerSkill->nSkillCode;
    }
    int32_t nValue = nBase;
    return AddSkillValues(nSkillCode, nValue) ? nValue : nBase;
}
