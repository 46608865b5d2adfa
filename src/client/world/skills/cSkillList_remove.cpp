// Removing skills: the entry leaves the list and the owner's quick slots, which hold list indexes, are
// repaired; a partner's skill also leaves its form's evolution skill records.
#include "client/world/skills/cSkillList.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/cResist.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/ICharacters.h"

namespace {

constexpr uint32_t kQuickSlotSkill = 2;
constexpr uint32_t kQuickSlotIndexBits = sQUICKSLOT::kEmptyID; // bits 0-16 hold the index

// The form's records (null without start data) and its key (0: unknown form).
sEVOLUTION_SKILL_SLOT* FormRecords(CsC_AvObject* pPartner, uint8_t& nKey)
{
    ICharacters& kSeam = GetCharacters();
    nKey = kSeam.GetFormKey(pPartner);
    return nKey != 0 ? kSeam.GetEvolutionSkillSlots() : nullptr;
}

} // namespace

void cSkillList::RemoveTamerSkill(int32_t nTamerSkillIndex)
{
    const CsSkillMng::sTAMER_SKILL* pTamerSkill =
        g_pSkillMng != nullptr ? g_pSkillMng->FindTamerSkill(nTamerSkillIndex, -1) : nullptr;
    if (pTamerSkill == nullptr)
        return;
    const int32_t nIndex = FindSkillCode(pTamerSkill->nSkillCode);
    if (IsValidIndex(nIndex))
        RemoveAt(nIndex);
}

void cSkillList::RemovePartnerSkill(int32_t nCode)
{
    const int32_t nIndex = FindSkillCode(nCode);
    if (IsValidIndex(nIndex))
        RemoveAt(nIndex);

    uint8_t nKey = 0;
    sEVOLUTION_SKILL_SLOT* pRecords = FormRecords(m_pOwner, nKey);
    for (int i = 0; pRecords != nullptr && i < sEVOLUTION_SKILL_SLOT::kCount; ++i) {
        sEVOLUTION_SKILL_SLOT& kRecord = pRecords[i];
        if (kRecord.nKey != nKey)
            continue;
        for (int nSlot = 0; nSlot < 2; ++nSlot)
            if (kRecord.anSkill[nSlot] == static_cast<uint32_t>(nCode))
                kRecord.anSkill[nSlot] = 0;
        if (kRecord.anSkill[0] == 0 && kRecord.anSkill[1] == 0)
            kRecord.nKey = 0;
    }
}

void cSkillList::RemoveAt(int32_t nIndex)
{
    delete m_kSkills.GetAt<sSKILL>(nIndex);
    m_kSkills.RemoveAt(nIndex);
    RepairQuickSlots(nIndex);
}

sQUICKSLOT* cSkillList::OwnQuickSlotPage() const
{
    if (m_pOwner == nullptr || g_pResist == nullptr || m_pOwner->GetName() == nullptr)
        return nullptr;
    const int32_t nPage = m_pOwner->IsKindOf(CHAR_CLASS_TAMER) ? 0 : GetCharacters().GetEvolutionSlot(m_pOwner);
    cResist::sCHAR_QUICKSLOT* pSet = g_pResist->GetQuickSlots(m_pOwner->GetName());
    if (pSet == nullptr || nPage < 0 || nPage >= cResist::sCHAR_QUICKSLOT::kPageCount)
        return nullptr;
    return &pSet->aPage[nPage];
}

// Every skill entry of the owner's quick-slot page that named the removed index is cleared and every one
// after it moves down with the list, so each slot keeps naming the skill it showed. Item entries keep
// their ids.
void cSkillList::RepairQuickSlots(int32_t nRemoved)
{
    sQUICKSLOT* pPage = OwnQuickSlotPage();
    for (int i = 0; pPage != nullptr && i < sQUICKSLOT::kSlotCount; ++i) {
        sQUICKSLOT::sENTRY& kEntry = pPage->aSlot[i];
        if (kEntry.nKind != kQuickSlotSkill)
            continue;
        const int32_t nIndex = static_cast<int32_t>(kEntry.nID & kQuickSlotIndexBits);
        if (nIndex == nRemoved) {
            kEntry.nKind = 0;
            kEntry.nID |= kQuickSlotIndexBits;
        } else if (nIndex > nRemoved) {
            kEntry.nID = (kEntry.nID & ~kQuickSlotIndexBits) | static_cast<uint32_t>(nIndex - 1);
        }
    }
}

// An entry put in before others: the skill entries from its index on move up with the list.
void cSkillList::ShiftQuickSlots(int32_t nInserted)
{
    sQUICKSLOT* pPage = OwnQuickSlotPage();
    for (int i = 0; pPage != nullptr && i < sQUICKSLOT::kSlotCount; ++i) {
        sQUICKSLOT::sENTRY& kEntry = pPage->aSlot[i];
        const int32_t nIndex = static_cast<int32_t>(kEntry.nID & kQuickSlotIndexBits);
        if (kEntry.nKind == kQuickSlotSkill && nIndex >= nInserted)
            kEntry.nID = (kEntry.nID & ~kQuickSlotIndexBits) | static_cast<uint32_t>(nIndex + 1);
    }
}

const CsSkillMng::sINFO* GetCreatureSkill(uint32_t nCreatureID, int32_t nSlot)
{
    if (g_pPelkoMng == nullptr || g_pSkillMng == nullptr || nSlot < 0 || nSlot >= CsPelkoMng::sINFO::kSkillSlots)
        return nullptr;
    const CsPelkoMng::sINFO* pCreature = FindRecord(g_pPelkoMng->GetPelkoMap(), nCreatureID);
    if (pCreature == nullptr)
        return nullptr;
    return FindRecord(g_pSkillMng->GetSkillMap(), pCreature->GetSkillCode(nSlot));
}

void AssignEvolutionSkill(uint32_t nCode)
{
    CsC_AvObject* pPartner = g_pCharMng != nullptr ? g_pCharMng->GetMyPelko(0) : nullptr;
    uint8_t nKey = 0;
    sEVOLUTION_SKILL_SLOT* pRecords = FormRecords(pPartner, nKey);
    for (int i = 0; pRecords != nullptr && i < sEVOLUTION_SKILL_SLOT::kCount; ++i) {
        sEVOLUTION_SKILL_SLOT& kRecord = pRecords[i];
        if (kRecord.nKey != nKey && kRecord.nKey != 0)
            continue;
        const int nFree = kRecord.anSkill[0] == 0 ? 0 : kRecord.anSkill[1] == 0 ? 1 : -1;
        if (kRecord.nKey == 0) { // a free record ends the search and takes the form
            kRecord.nKey = nKey;
            kRecord.anSkill[nFree < 0 ? 0 : nFree] = nCode;
            kRecord.anExtra[nFree < 0 ? 0 : nFree] = 0;
            return;
        }
        if (kRecord.anSkill[0] != nCode && kRecord.anSkill[1] != nCode && nFree >= 0)
            kRecord.anSkill[nFree] = nCode;
        return;
    }
}
