// The creation model's tamer and partner lists, built from the creation table and the tamer, skill,
// base, creature, tactics, evolution and model tables. A table that is missing leaves what it would
// have given empty.
#include "client/lobby/CharacterCreateContents.h"

#include "client/object/CsC_ModelTable.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsCharCreateMng.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsTamerMng.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <iterator>

namespace {

constexpr int kTamerSkillCodes = 5;
constexpr int kBaseLevel = 1;
// Slot numbers run from 1 and the last one is included, so FillEvolutions asks for sixteen slots.
constexpr int kFirstEvolutionSlot = 1;
constexpr int kLastEvolutionSlot = 16;

// The attribute names by attribute 1 to 5, shown through the dictionary.
constexpr std::array<const wchar_t*, 5> kAttributeNames = {L"무속성", L"데이터", L"백신", L"바이러스", L"불명"};
// SetAttribute indexes this table with the attribute minus 1, so adding or removing a name shifts
// which attributes have one.
static_assert(kAttributeNames.size() == 5, "attributes 1 to 5");
constexpr const wchar_t* kNoInformation = L"정보 없음";

// Reads a fixed-size table field up to its terminator or its full length N, whichever comes first.
// A field filled to its last character, with no terminator, is therefore still read whole and not
// beyond its end.
template <size_t N> std::wstring TextOf(const wchar_t (&szText)[N])
{
    return std::wstring(szText, wcsnlen(szText, N));
}

// The skill entry of a skill id; false when the skill table lacks it.
bool MakeSkillEntry(uint32_t nSkillID, CharacterCreateContents::sSkillEntry& kEntry)
{
    // A skill table that is not loaded and an id it lacks both end as null here. The entry is
    // written only after this test, so on false the caller's entry is unchanged.
    const CsSkillMng::sINFO* pSkill = g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), nSkillID) : nullptr;
    if (pSkill == nullptr)
        return false;
    kEntry.nIconID = pSkill->GetIconNumber();
    kEntry.nSkillID = static_cast<int>(nSkillID);
    kEntry.strName = TextOf(pSkill->szName);
    kEntry.strDescription = TextOf(pSkill->szDesc);
    return true;
}

// Skips an id without a skill record, so a list can hold fewer skills than the codes it was built
// from, with no gap to show it.
void AddSkill(uint32_t nSkillID, CharacterCreateContents::SkillList& kSkills)
{
    CharacterCreateContents::sSkillEntry kEntry;
    if (MakeSkillEntry(nSkillID, kEntry))
        kSkills.push_back(std::move(kEntry));
}

const CsTamerMng::sTAMER* FindTamerRecord(int nID)
{
    return g_pTamerMng != nullptr ? FindRecord(g_pTamerMng->GetTamerMap(), static_cast<uint32_t>(nID)) : nullptr;
}

const CsPelkoMng::sINFO* FindCreature(int nID)
{
    return g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nID)) : nullptr;
}

// The evolution slot's creation flag: the 16-bit word above the slot number (0: the form is not offered).
uint16_t CreationFlagOf(const CsEvolutionMng::sEVO_SLOT& kSlot)
{
    // For example 0x00010003 gives 1 (slot 3, offered) and 0x00000003 gives 0 (slot 3, not
    // offered).
    return static_cast<uint16_t>(static_cast<uint32_t>(kSlot.nSlotNumber) >> 16);
}

} // namespace

// ---------------------------------------------------------------- the form's fields

void CharacterCreateContents::sEvolutionEntry::SetEvolutionType(int nType)
{
    // The replacement of 0 comes before the name look-up, so that the stored code and the name
    // shown belong together.
    nEvolutionType = nType != 0 ? nType : 1;
    strEvolutionTypeName = g_pBaseMng != nullptr ? g_pBaseMng->GetNameText(nEvolutionType) : std::wstring();
}

void CharacterCreateContents::sEvolutionEntry::SetAttribute(int nValue)
{
    nAttribute = nValue != 0 ? nValue : 1;
    // Attribute 1 reads index 0 and attribute 5 reads index 4. A value such as 6 or -1 is kept in
    // nAttribute but gets an empty name, which keeps the index inside the table.
    strAttributeName = nAttribute >= 1 && nAttribute <= static_cast<int>(kAttributeNames.size())
                           ? TranslateKorToEng(kAttributeNames[static_cast<size_t>(nAttribute - 1)])
                           : L"";
}

// ---------------------------------------------------------------- tamers

void CharacterCreateContents::BuildTamerList()
{
    // Clearing comes before the table test: a rebuild never appends to the old list, and a missing
    // table leaves an empty list rather than an outdated one. Pointers handed out earlier by
    // FindTamer end here.
    m_kTamers.clear();
    if (g_pTamerMng == nullptr || g_pCharCreateMng == nullptr)
        return;
    for (const CsCharCreateMng::sTAMER_CREATE& kRow : g_pCharCreateMng->GetTamerList()) {
        // Only nOffered decides whether a row is listed. The second flag is just copied to
        // nCreatable, so an entry with 0 there still appears and its reader has to look at the
        // flag.
        if (kRow.nOffered == 0)
            continue;
        sTamerEntry kEntry;
        kEntry.nID = static_cast<int>(kRow.nTamerId);
        kEntry.nCreatable = kRow.nSecondFlag;
        kEntry.strVoice = kRow.kText;
        kEntry.nIconIndex = kRow.nValueA;
        for (const uint32_t nCostume : kRow.vId)
            kEntry.kCostumes.push_back(static_cast<int>(nCostume));
        // Both fill steps look the tamer up by kEntry.nID, so the id has to be set before them. A
        // tamer without a record is still listed, with its texts, skills and base values empty.
        FillTamerTexts(kEntry);
        FillTamerBaseValues(kEntry);
        m_kTamers.push_back(std::move(kEntry));
    }
}

void CharacterCreateContents::FillTamerTexts(sTamerEntry& kEntry)
{
    const CsTamerMng::sTAMER* pTamer = FindTamerRecord(kEntry.nID);
    if (pTamer == nullptr)
        return;
    kEntry.strName = TextOf(pTamer->szName);
    kEntry.strDescription = TextOf(pTamer->szDesc);
    kEntry.strSeason = TextOf(pTamer->szText28);
    // The first zero code ends the list: codes 7, 0, 9 give only the skill of 7. A code whose row
    // is not found is merely passed over.
    for (int i = 0; i < kTamerSkillCodes && pTamer->aValue[i] != 0; ++i) {
        const CsSkillMng::sTAMER_SKILL* pTamerSkill =
            g_pSkillMng != nullptr ? g_pSkillMng->FindTamerSkill(-1, pTamer->aValue[i]) : nullptr;
        // Two look-ups lie between tamer and skill: the tamer's code finds a tamer-skill row, and
        // that row's nSkillCode is the id in the skill table that AddSkill wants.
        if (pTamerSkill != nullptr)
            AddSkill(static_cast<uint32_t>(pTamerSkill->nSkillCode), kEntry.kSkills);
    }
}

void CharacterCreateContents::FillTamerBaseValues(sTamerEntry& kEntry)
{
    // Emptied first so that a failed look-up leaves no values from an earlier call. A reader must
    // therefore expect a kind to be absent.
    kEntry.kBaseValues.clear();
    const CsTamerMng::sTAMER* pTamer = FindTamerRecord(kEntry.nID);
    if (g_pBaseMng == nullptr || pTamer == nullptr)
        return;
    // The level-1 row of the tamer's stat group: A, B, C, D, E, F in the sheet's column order.
    const CsBaseMng::sLEVEL_BASE* pBase = g_pBaseMng->FindByCompositeKey(kBaseLevel, pTamer->nType);
    if (pBase == nullptr)
        return;
    // The map sorts by kind number, so walking it gives D (2), E (3), A (4), B (5), whatever the
    // order of these assignments.
    kEntry.kBaseValues[BASE_KIND_A] = pBase->nMaxHP;
    kEntry.kBaseValues[BASE_KIND_B] = pBase->nMaxDS;
    kEntry.kBaseValues[BASE_KIND_D] = pBase->nDefence;
    kEntry.kBaseValues[BASE_KIND_E] = pBase->nAttack;
}

// ---------------------------------------------------------------- partners

void CharacterCreateContents::BuildPartnerList()
{
    m_kPartners.clear();
    // The evolution and model tables are not required here. Without them the partners are still
    // listed, but with no forms or no picture paths.
    if (g_pPelkoMng == nullptr || g_pTacticsMng == nullptr || g_pCharCreateMng == nullptr)
        return;
    for (const CsCharCreateMng::sPELKO_CREATE& kRow : g_pCharCreateMng->GetPelkoList()) {
        if (kRow.nOffered == 0)
            continue;
        sPartnerEntry kEntry;
        kEntry.nID = static_cast<int>(kRow.nPelkoId);
        kEntry.nCreatable = kRow.nSecondFlag;
        kEntry.strVoice = kRow.kText;
        FillPartnerTexts(kEntry);
        // FillEvolutions appends to the entry's forms without clearing them, so it needs a fresh
        // entry like this one; a second call on the same entry would double the forms.
        FillEvolutions(kEntry);
        m_kPartners.push_back(std::move(kEntry));
    }
}

void CharacterCreateContents::FillPartnerTexts(sPartnerEntry& kEntry)
{
    // Done before the creature test below, so that its early return does not cost the entry its
    // portrait.
    if (g_pModelTable != nullptr && g_pPelkoMng != nullptr)
        kEntry.strPortrait = g_pModelTable->GetXLIconPath(g_pPelkoMng->GetModelId(static_cast<uint32_t>(kEntry.nID)));
    if (FindCreature(kEntry.nID) == nullptr)
        return;
    // The "no information" text goes in first and is replaced when the tactics table has an entry.
    // A partner without a creature record gets neither and keeps an empty description.
    kEntry.strDescription = TranslateKorToEng(kNoInformation);
    const CsTacticsMng::sEXPLAIN* pExplain = g_pTacticsMng != nullptr ? g_pTacticsMng->FindEntry(kEntry.nID) : nullptr;
    if (pExplain != nullptr)
        kEntry.strDescription = TextOf(pExplain->szText);
}

void CharacterCreateContents::FillEvolutions(sPartnerEntry& kEntry)
{
    const CsEvolutionMng::sEVO_INFO* pTree = g_pEvolutionMng != nullptr ? g_pEvolutionMng->GetEvoInfo(kEntry.nID) : nullptr;
    if (pTree == nullptr)
        return;
    // The forms come out in slot order. Slots that are absent or have a creation flag of 0 are
    // passed over, so a form's position in kEvolutions need not match its slot number.
    for (int nSlot = kFirstEvolutionSlot; nSlot <= kLastEvolutionSlot; ++nSlot) {
        const CsEvolutionMng::sEVO_SLOT* pSlot = pTree->FindSlotByTarget(nSlot);
        if (pSlot == nullptr || CreationFlagOf(*pSlot) == 0)
            continue;
        const CsPelkoMng::sINFO* pCreature = FindCreature(pSlot->nCreatureID);
        // Forms already added stay. If slots 1 and 2 are good and the creature of slot 3 is
        // missing, the list holds two forms and slot 4 is not looked at.
        if (pCreature == nullptr)
            return; // a form the creature table lacks ends the list
        sEvolutionEntry kForm;
        kForm.strName = TextOf(pCreature->szName);
        if (g_pModelTable != nullptr)
            kForm.strEvolutionIcon = g_pModelTable->GetEvoIconPath(pCreature->nModelId);
        kForm.nCreatureID = pSlot->nCreatureID;
        // Set through the setters, not the fields, so that the code and its display name change
        // together and 0 becomes 1.
        kForm.SetEvolutionType(pCreature->nEvoType);
        kForm.SetAttribute(pCreature->nAttribute);
        // The bound is tested before GetSkillCode, so no index past the last slot is asked for. As
        // with tamers, the first zero code ends the skills.
        for (int i = 0; i < CsPelkoMng::sINFO::kSkillSlots && pCreature->GetSkillCode(i) != 0; ++i)
            AddSkill(pCreature->GetSkillCode(i), kForm.kSkills);
        kEntry.kEvolutions.push_back(std::move(kForm));
    }
}

// ---------------------------------------------------------------- look-ups

const CharacterCreateContents::sTamerEntry* CharacterCreateContents::FindTamer(int nID) const
{
    // The result points into m_kTamers and holds only until the list is built again or cleared, so
    // keep the id rather than the pointer. With duplicate ids the first entry wins.
    const auto it = std::find_if(m_kTamers.begin(), m_kTamers.end(), [nID](const sTamerEntry& k) { return k.nID == nID; });
    return it != m_kTamers.end() ? &*it : nullptr;
}

const CharacterCreateContents::sPartnerEntry* CharacterCreateContents::FindPartner(int nID) const
{
    const auto it =
        std::find_if(m_kPartners.begin(), m_kPartners.end(), [nID](const sPartnerEntry& k) { return k.nID == nID; });
    return it != m_kPartners.end() ? &*it : nullptr;
}

const CharacterCreateContents::sEvolutionEntry* CharacterCreateContents::FindEvolution(int nPartnerID,
                                                                                        int nCreatureID) const
{
    // The creature is searched only among this partner's forms, so a creature that belongs to
    // another partner gives null even though it is in the list.
    const sPartnerEntry* pPartner = FindPartner(nPartnerID);
    if (pPartner == nullptr)
        return nullptr;
    const auto it = std::find_if(pPartner->kEvolutions.begin(), pPartner->kEvolutions.end(),
                                 [nCreatureID](const sEvolutionEntry& k) { return k.nCreatureID == nCreatureID; });
    return it != pPartner->kEvolutions.end() ? &*it : nullptr;
}
