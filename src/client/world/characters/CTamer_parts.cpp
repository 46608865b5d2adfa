// CTamer's condition, its parts, the costume and aura effects and the buffs its parts grant.
#include "client/world/characters/CTamer.h"

#include "client/object/CsC_EffectProp.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"

#include <iterator>

namespace {

constexpr int32_t kAuraItemClass = 31;
constexpr uint16_t kHalloweenAuraSubClass = 1;
// Effect types in a skill's apply entries that RefreshPartBuffs turns into kPartBuffA and
// kPartBuffB.
constexpr int32_t kPartBuffTypeA = 14;
constexpr int32_t kPartBuffTypeB = 15;
constexpr uint32_t kTamerEffectCostume = 50;
constexpr const char* kHalloweenAura = "system\\T_Aura\\T_Aura_Halloween_E.nif";
constexpr const char* kStandardAura = "system\\T_Aura\\T_Aura_Sorn_Set_E.nif";
constexpr const char* kTamerEffect = "system\\PC_Tamer_Effect.nif";

// The costumes that carry an effect, and its file.
struct sCOSTUME_EFFECT
{
    uint32_t nItemID;
    const char* szFile;
};
constexpr sCOSTUME_EFFECT kCostumeEffects[] = {
    { 11031, "system\\ForU\\Costume09_E1.nif" },      { 11032, "system\\ForU\\Costume09_E2.nif" },
    { 11033, "system\\ForU\\Costume09_E3.nif" },      { 11034, "system\\ForU\\Costume09_E4.nif" },
    { 24, "system\\costume32_E\\costume32_E.nif" },   { 17279, "system\\costume32_E\\costume32_E.nif" },
    { 75090, "system\\costume32_E\\costume32_E.nif" },
};
static_assert(std::size(kCostumeEffects) == 7);

// Null while the item manager does not exist, so callers treat that case like an item without
// data.
const CsItemMng::sINFO* FindItem(uint32_t nItemID)
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), static_cast<int32_t>(nItemID)) : nullptr;
}

const CsSkillMng::sINFO* FindSkill(int32_t nCode)
{
    return g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), nCode) : nullptr;
}

} // namespace

// --- condition ---

void CTamer::SetCondition(uint32_t nBits)
{
    m_nRequestedCondition = nBits;
    // Parts still in flight: OnModelApplied applies the request once they are on.
    if (GetPartLoaded() != 0 || GetModelLoaded() != 0 || GetLoadRequest() != 0)
        return;
    // Equal bits stop here. Hiding twice in a row would otherwise read the costume slot again
    // after it was emptied and overwrite the saved costume with nothing.
    if (nBits == m_nCondition)
        return;
    // Stored before ChangePart runs, because ChangePart asks HasCondition(kHideCostume). When the
    // costume is shown again the bit must already be clear, or the saved costume would be saved
    // once more instead of worn.
    m_nCondition = nBits;
    if ((nBits & kHideCostume) != 0) {
        const sPART_INFO& kCostume = m_PartInfo[PART_COSTUME];
        m_kHiddenCostume = sPART_RECORD{ kCostume.nItemID, PART_COSTUME, kCostume.nExtra };
        if (kCostume.nItemID != 0)
            ChangePart(sPART_RECORD{ 0, PART_COSTUME, 0 }, false);
    } else if (m_kHiddenCostume.nItemID != 0) {
        ChangePart(m_kHiddenCostume, false);
    }
}

// --- parts ---

void CTamer::SetParts(const PartSet& kParts, bool bReloadModel)
{
    PartSet kWorn = kParts;
    // The whole costume record is saved before its id is zeroed in the copy. The base class then
    // puts on no costume, while SetCondition can still bring the real one back.
    if (HasCondition(kHideCostume)) {
        m_kHiddenCostume = kWorn[PART_COSTUME];
        kWorn[PART_COSTUME].nItemID = 0;
    }
    CsC_PartObject::SetParts(kWorn, bReloadModel);
    // Both calls work from m_PartInfo, so they follow the base call that changes the parts.
    UpdateCostumeEffects();
    RefreshPartBuffs();
}

void CTamer::ChangePart(const sPART_RECORD& kRecord, bool bKeep)
{
    // A costume put on while costumes are hidden is only remembered. bKeep sends it to the base
    // class regardless, and a record with item id 0 also passes, which is how SetCondition empties
    // the slot.
    if (kRecord.nPartIndex == PART_COSTUME && !bKeep && HasCondition(kHideCostume) && kRecord.nItemID != 0)
        m_kHiddenCostume = kRecord;
    else
        CsC_PartObject::SetPart(kRecord);
    UpdateCostumeEffects();
    RefreshPartBuffs();
}

void CTamer::RemovePart(int32_t nIndex)
{
    CsC_PartObject::RemovePart(nIndex);
    UpdateCostumeEffects();
}

// --- effects ---

const char* CTamer::AuraEffectFile(uint32_t nItemID)
{
    const CsItemMng::sINFO* pItem = FindItem(nItemID);
    // nType holds the class in its hundreds and the subclass in the last two digits: 3101 gives
    // class 31, subclass 1 and the Halloween file, 3102 gives the standard one. Any other class
    // has no aura.
    if (pItem == nullptr || pItem->nType / 100 != kAuraItemClass)
        return nullptr;
    return pItem->nType % 100 == kHalloweenAuraSubClass ? kHalloweenAura : kStandardAura;
}

// Null means the costume has no effect, and UpdateCostumeEffects then leaves the slot empty.
const char* CTamer::CostumeEffectFile(uint32_t nItemID)
{
    for (const sCOSTUME_EFFECT& kEntry : kCostumeEffects)
        if (kEntry.nItemID == nItemID)
            return kEntry.szFile;
    return nullptr;
}

void CTamer::UpdateCostumeEffects()
{
    CsC_EffectProp* pEffects = GetEffectProp();
    if (pEffects == nullptr)
        return;
    // Each slot is cleared before its new file is looked up, so changing to an item without an
    // effect also takes the old effect off.
    RemoveSlotEffect(kAuraSlot);
    if (const char* szAura = AuraEffectFile(m_PartInfo[PART_BODY_ITEM].nItemID))
        pEffects->SetSlotEffect(kAuraSlot, szAura);
    RemoveSlotEffect(kCostumeSlot);
    if (const char* szCostume = CostumeEffectFile(m_PartInfo[PART_COSTUME].nItemID))
        pEffects->SetSlotEffect(kCostumeSlot, szCostume);
}

// --- part buffs ---

void CTamer::AddPartBuff(uint32_t nBuffID)
{
    // Several parts, or several entries of one skill, can grant the same buff; only the first adds
    // it. It is added as permanent, so it ends when RefreshPartBuffs removes it and not by time.
    if (!m_kBuffList.HasBuff(nBuffID))
        m_kBuffList.AddBuff(nBuffID, static_cast<uint32_t>(GetID()), cBuffList::kPermanent, 0, 0);
}

void CTamer::RefreshPartBuffs()
{
    // The part buffs are rebuilt from nothing: all three are removed, then the loop adds back
    // those the worn parts still grant. No record of which part granted which buff is needed.
    m_kBuffList.RemoveBuff(kPartBuffA);
    m_kBuffList.RemoveBuff(kPartBuffB);
    m_kBuffList.RemoveBuff(kEventCostumeBuff);
    CsC_EffectProp* pEffects = GetEffectProp();
    for (int32_t i = 0; i < kPartInfoCount; ++i) {
        const sPART_INFO& kPart = m_PartInfo[i];
        // An empty slot leaves the loop early, so the costume's tamer effect has to be removed
        // here; the check at the end of the loop is not reached.
        if (kPart.nItemID == 0) {
            if (i == PART_COSTUME)
                RemoveSlotEffect(kTamerEffectSlot);
            continue;
        }
        // With an event costume set, an occupied costume slot grants just the event buff; the
        // skill of the item in it is not read.
        if (i == PART_COSTUME && m_nEventCostume != 0) {
            AddPartBuff(kEventCostumeBuff);
            continue;
        }
        const CsItemMng::sINFO* pItem = FindItem(kPart.nItemID);
        const CsSkillMng::sINFO* pSkill = pItem != nullptr ? FindSkill(pItem->nSkillCode) : nullptr;
        // A missing item or skill record makes this loop run zero times instead of skipping the
        // part, since the costume check below needs only the item id.
        for (int32_t n = 0; pSkill != nullptr && n < 3; ++n) {
            const CsSkillMng::sAPPLY& kApply = pSkill->aApply[n];
            // The part's nExtra must be positive for its skill to count: an entry of type 14
            // grants kPartBuffA with nExtra 1 and nothing with 0.
            if (kApply.nType == 0 || kPart.nExtra <= 0)
                continue;
            if (kApply.nType == kPartBuffTypeA)
                AddPartBuff(kPartBuffA);
            else if (kApply.nType == kPartBuffTypeB)
                AddPartBuff(kPartBuffB);
        }
        if (i != PART_COSTUME)
            continue;
        if (kPart.nItemID == kTamerEffectCostume) {
            // Set only when the slot is empty, so a refresh with the same costume on leaves the
            // present effect alone.
            if (pEffects != nullptr && pEffects->GetSlotEffect(kTamerEffectSlot) == nullptr)
                pEffects->SetSlotEffect(kTamerEffectSlot, kTamerEffect);
        } else {
            RemoveSlotEffect(kTamerEffectSlot);
        }
    }
}
