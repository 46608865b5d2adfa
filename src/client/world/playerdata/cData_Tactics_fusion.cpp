// Choosing the mercenary that joins a fusion evolution.
#include "client/world/playerdata/cData_Tactics.h"

#include "client/table/CsEvolutionMng.h"
#include "client/table/CsEvolutionMng_records.h"

#include "client/shell/IMessageBoxes.h"

namespace {

constexpr uint16_t kFusionKind = 2;     // the evolution kind of a fusion entry
constexpr int kMsgTooFewMatch = 30509;  // not enough mercenaries of the required partners
constexpr int kMsgNonePasses = 30510;   // none of them has the fusion opened
// The search for the lowest level starts above every level.
constexpr int32_t kLevelBound = 999;

} // namespace

// Without the evolution table, or without a tree for the record's base unit, the answer is false,
// so SelectFusion treats such a record as not passing.
bool cData_Tactics::CheckEvolution(uint32_t nEvolutionTarget, const sCHAR_INFO& kRecord) const
{
    if (g_pEvolutionMng == nullptr)
        return false;
    const CsEvolutionMng::sEVO_INFO* pTree = g_pEvolutionMng->GetEvoInfo(static_cast<int32_t>(kRecord.nBaseEvoUnit));
    if (pTree == nullptr)
        return false;
    for (int32_t i = 0; i < sCHAR_INFO::kEvolutionSlots; ++i) {
        // The loop index is the slot number on both sides: entry i of the tree and aEvoSlot[i] of
        // the record describe the same evolution, so the two must be read with one index.
        const CsEvolutionMng::sEVO_SLOT* pEntry = pTree->FindSlotByTarget(i);
        if (pEntry != nullptr && static_cast<uint32_t>(pEntry->nCreatureID) == nEvolutionTarget &&
            pEntry->GetEvolutionKind() == kFusionKind && kRecord.aEvoSlot[i].IsOpened())
            return true;
    }
    return false;
}

cData_Tactics::sFUSION cData_Tactics::SelectFusion(uint32_t nEvolutionTarget, const std::vector<uint32_t>& kRequired,
                                                   eSELECTOR eSelector)
{
    sFUSION kResult;
    kResult.kMatchIndex.assign(kRequired.size(), -1);
    std::vector<int32_t> kMatches;
    // Only records that have a frame take part, so after Init's three frames a partner in records
    // 3-5 is never found.
    for (int32_t i = 0; i < m_nFrameCount && i < kRecordCount; ++i) {
        for (size_t j = 0; j < kRequired.size(); ++j) {
            // The break counts a record once even if its unit is required twice. For required {A,
            // B} and frames holding B, C, A, kMatches becomes {0, 2} and kMatchIndex becomes {2,
            // 0}.
            if (m_aRecord[i].nBaseEvoUnit == kRequired[j]) {
                kMatches.push_back(i);
                if (kResult.kMatchIndex[j] < 0)
                    kResult.kMatchIndex[j] = i;
                break;
            }
        }
    }
    if (!kMatches.empty())
        kResult.nState = FUSION_MATCHED;
    // The separate empty test matters when kRequired is empty: 0 < 0 is false, and without it the
    // search would go on with no candidates.
    if (kMatches.empty() || kMatches.size() < kRequired.size()) {
        kResult.nState = FUSION_NONE;
        if (eSelector == eSELECTOR::WITH_MESSAGE)
            PrintMessageByCode(kMsgTooFewMatch);
        return kResult;
    }

    std::vector<int32_t> kPassing;
    for (int32_t nIndex : kMatches) {
        if (CheckEvolution(nEvolutionTarget, m_aRecord[nIndex]))
            kPassing.push_back(nIndex);
    }
    if (!kPassing.empty())
        kResult.nState = FUSION_PASSED;
    // With two required ids, two matches and one passing record, ALL stops here with
    // FUSION_MATCHED, while the other two selectors go on with the one that passed.
    const bool bEnough = eSelector == eSELECTOR::ALL ? kPassing.size() >= kRequired.size() : !kPassing.empty();
    if (!bEnough) {
        kResult.nState = FUSION_MATCHED;
        if (eSelector == eSELECTOR::WITH_MESSAGE)
            PrintMessageByCode(kMsgNonePasses);
        return kResult;
    }

    int32_t nLowest = kLevelBound;
    for (int32_t nIndex : kPassing) {
        // The strict comparison keeps the earlier record on a tie: levels 40, 25, 25 in records
        // 0-2 choose record 1. A level of 999 or more is never chosen, which would leave the state
        // at FUSION_PASSED and the index at -1.
        if (m_aRecord[nIndex].nLevel < nLowest) {
            nLowest = m_aRecord[nIndex].nLevel;
            kResult.nIndex = nIndex;
        }
    }
    if (kResult.nIndex >= 0) {
        kResult.nState = FUSION_CHOSEN;
        // This points into m_aRecord itself, so the caller does not own it, and a later SetRecord
        // or ClearRecord changes what it sees.
        kResult.pRecord = &m_aRecord[kResult.nIndex];
    }
    return kResult;
}

cData_Tactics::sFUSION cData_Tactics::SelectFusionAll(uint32_t nEvolutionTarget, const std::vector<uint32_t>& kRequired)
{
    return SelectFusion(nEvolutionTarget, kRequired, eSELECTOR::ALL);
}

cData_Tactics::sFUSION cData_Tactics::SelectFusionAny(uint32_t nEvolutionTarget, const std::vector<uint32_t>& kRequired)
{
    return SelectFusion(nEvolutionTarget, kRequired, eSELECTOR::ANY);
}

cData_Tactics::sFUSION cData_Tactics::SelectFusionWithMessage(uint32_t nEvolutionTarget,
                                                              const std::vector<uint32_t>& kRequired)
{
    return SelectFusion(nEvolutionTarget, kRequired, eSELECTOR::WITH_MESSAGE);
}
