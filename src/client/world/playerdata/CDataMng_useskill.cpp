// CDataMng's item use, partner skill items: whether the player's partner may learn the skill an item of
// type 67, 68 or 69 teaches.
#include "client/world/playerdata/CDataMng.h"

#include "client/object/CsC_AvObject.h"
#include "client/table/CsBaseMng.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/playerdata/ItemUseHandlers.h"
#include "client/world/ICharacters.h"
#include "client/world/skills/cSkillList.h"

#include "client/shell/IMessageBoxes.h"

#include <string>

namespace {

constexpr int kMsgPartnerBusy = 13006;
constexpr int kMsgSlotsFull = 30681;
constexpr int kMsgKnown = 30682;
constexpr int kMsgSlotTaken = 30683;
constexpr int kMsgPartnerBarred = 30684;
constexpr int kMsgConfirmLearn = 30680;

// The partner's battle states between entering and leaving a battle.
constexpr int32_t kBattleStateTransitFirst = 2;
constexpr int32_t kBattleStateTransitLast = 4;
constexpr int32_t kMaxSlottedSkills = 2;
constexpr uint16_t kSlotKindBase = 66; // item type 67, 68, 69 → slot kind 1, 2, 3
constexpr uint16_t kRestricted = 1;

// Partner kinds (the creature record's evolution type) a restricted item refuses, each named by the base
// text of its own key; the other special evolution types share text 8.
constexpr int32_t kKindSixteen = 16;
constexpr int32_t kKindSeventeen = 17;
constexpr int32_t kTextSpecialForm = 8;
bool IsSpecialEvolution(int32_t nKind) { return nKind >= 11 && nKind <= 16; }

// The base text that names why a restricted item is refused to this partner; 0 when it is not.
int32_t BarText(int32_t nKind)
{
    if (nKind == kKindSixteen || nKind == kKindSeventeen)
        return nKind;
    return IsSpecialEvolution(nKind) ? kTextSpecialForm : 0;
}

} // namespace

bool CDataMng::CheckSkillItem(const CsItemMng::sINFO& kItem, int32_t nPos)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    if (pPartner == nullptr)
        return false;
    const int32_t nBattle = kSeam.GetBattleState(pPartner);
    if (nBattle >= kBattleStateTransitFirst && nBattle <= kBattleStateTransitLast) {
        PrintMessageByCode(kMsgPartnerBusy);
        return false;
    }

    int32_t nKnown = 0;
    int32_t nSlotted = 0;
    bool bTaken = false;
    const uint16_t nOwnSlot = static_cast<uint16_t>(ItemUse::Type(kItem) - kSlotKindBase);
    const cSkillList* pSkills = kSeam.GetSkillList(pPartner);
    for (int32_t i = 0; pSkills != nullptr && i < pSkills->GetCount(); ++i) {
        const CsSkillMng::sINFO* pSkill = pSkills->GetSkillData(i);
        if (pSkill == nullptr)
            continue;
        if (static_cast<uint32_t>(pSkill->nCode) == ItemUse::SkillCode(kItem))
            ++nKnown;
        const uint16_t nSlot = ItemUse::SkillSlotKind(*pSkill);
        if (nSlot != 0) {
            ++nSlotted;
            bTaken = bTaken || nSlot == nOwnSlot;
        }
    }
    void* pName = const_cast<wchar_t*>(kItem.szName);
    if (nSlotted >= kMaxSlottedSkills) {
        PrintMessageByCode(kMsgSlotsFull);
        return false;
    }
    if (nKnown > 0) {
        PrintMessageByCode(kMsgKnown);
        return false;
    }
    if (bTaken) {
        PrintMessageByCode(kMsgSlotTaken, pName);
        return false;
    }
    if (ItemUse::PartnerRestriction(kItem) == kRestricted) {
        const int32_t nText = BarText(kSeam.GetEvolutionType(pPartner));
        if (nText != 0) {
            const std::wstring strText = g_pBaseMng != nullptr ? g_pBaseMng->GetNameText(nText) : std::wstring();
            PrintMessageByCode(kMsgPartnerBarred, const_cast<wchar_t*>(strText.c_str()));
            return false;
        }
    }
    const CsC_AvObject::sBASE_STAT* pStat = pPartner->GetBaseStat();
    if (pStat == nullptr || ItemUse::RequiredPartnerLevel(kItem) > pStat->m_nLevel) {
        PrintMessageByCode(kMsgSlotTaken, pName);
        return false;
    }
    ItemUse::AskWithValues(kMsgConfirmLearn, pName, { nPos });
    return true;
}
