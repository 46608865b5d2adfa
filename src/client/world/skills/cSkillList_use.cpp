// Using a skill of a list: the common refusals, the named checks the handlers pick from, and the
// dispatch to the entry's basic action or to the handler of the skill kind.
#include "client/world/skills/SkillUseSteps.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/IGameWindows.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/ICharacters.h"

namespace SkillUse {

namespace {

// Values compared with the skill record's kind. Those that can end in UseTamerSkill also need a
// row in kPath, or FindStep answers STEP_NOTHING for them.
enum eKIND : int32_t {
    KIND_SELF = 11,
    KIND_TAMER = 12,
    KIND_SELF_TARGET = 13,
    KIND_TAMER_SECOND = 14,
    KIND_PARTNER_ATTACK = 17,
    KIND_ATTACK = 18,
    KIND_PARTY = 22,
    KIND_ITEM = 24,
    KIND_SELF_SECOND = 25,
    KIND_ATTACK_SECOND = 51,
    KIND_SUMMON = 55,
};

// An owner without base stats counts as level 0, so it fails every requirement of 1 or more.
int32_t OwnerLevel(CsC_AvObject* pOwner)
{
    const CsC_AvObject::sBASE_STAT* pStat = pOwner->GetBaseStat();
    return pStat != nullptr ? pStat->m_nLevel : 0;
}

// An unknown kind gives 0 without a message. A new kind needs a case here, and a kPath row too if
// it takes the tamer path.
uint8_t Dispatch(const sUSE& kUse)
{
    switch (kUse.Kind()) {
    case KIND_SELF:
    case KIND_SELF_SECOND:
        return UseSelfSkill(kUse);
    case KIND_TAMER:
    case KIND_TAMER_SECOND:
    case KIND_SUMMON:
        return UseTamerSkill(kUse);
    case KIND_SELF_TARGET:
        return UseSelfTargetSkill(kUse);
    case KIND_PARTNER_ATTACK:
    case KIND_ATTACK:
    case KIND_ATTACK_SECOND:
        return UseAttackSkill(kUse);
    case KIND_PARTY:
        return UsePartySkill(kUse);
    case KIND_ITEM:
        return UseItemSkill(kUse);
    default:
        return 0;
    }
}

} // namespace

bool sUSE::IsPartner() const { return pOwner->GetClassID() == CHAR_CLASS_PELKO_USER; }
bool sUSE::IsTamer() const { return pOwner->GetClassID() == CHAR_CLASS_TAMER_USER; }
int32_t sUSE::Kind() const { return kSkill.GetSkillKind(); }

// The message is printed for every owner; a partner also speaks it through the game windows.
void Refuse(const sUSE& kUse, int nCode)
{
    PrintMessageByCode(nCode);
    if (kUse.IsPartner())
        net::GetGameWindows().ShowPelkoTalk(nCode, nullptr);
}

bool CheckAnimation(const sUSE& kUse) { return GetCharacters().CanStartAction(kUse.pOwner); }

bool CheckBusy(const sUSE& kUse)
{
    if (!GetCharacters().IsAttacking(kUse.pOwner))
        return true;
    Refuse(kUse, MSG_BUSY);
    return false;
}

bool CheckLevel(const sUSE& kUse)
{
    if (kUse.kSkill.nUseRequire1 <= OwnerLevel(kUse.pOwner))
        return true;
    PrintMessageByCode(MSG_LEVEL);
    return false;
}

// Having exactly the required points is enough: 30 needed and 30 held passes, 29 held is refused.
// Nothing is deducted here.
bool CheckPoints(const sUSE& kUse)
{
    if (kUse.kSkill.nUseRequire2 <= GetCharacters().GetSkillPoints(kUse.pOwner))
        return true;
    Refuse(kUse, MSG_NO_POINTS);
    return false;
}

// Compares the owner's level with nRequiredValue and refuses silently, while CheckLevel tests
// nUseRequire1 and prints a message.
bool CheckStat(const sUSE& kUse) { return OwnerLevel(kUse.pOwner) >= kUse.kSkill.nRequiredValue; }

bool HasItemFlag(const sUSE& kUse) { return kUse.kSkill.nItemRequire != 0; }

// Counts all held items of the skill item type together. Without the data manager the count is 0,
// so any positive nItemCount is refused.
bool CheckItems(const sUSE& kUse)
{
    if (!HasItemFlag(kUse))
        return true;
    const uint32_t nHeld = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetCountByMainType(kItemTypeSkillItem) : 0;
    if (nHeld >= kUse.kSkill.nItemCount)
        return true;
    PrintMessageByCode(MSG_NO_ITEMS);
    return false;
}

// A null target is sent as id 0. Offline nothing is sent, and the handlers still report the use as
// done.
void SendPartnerAction(const sUSE& kUse, CsC_AvObject* pTarget)
{
    if (net::g_pGame == nullptr)
        return;
    const uint16_t nTarget = pTarget != nullptr ? static_cast<uint16_t>(pTarget->GetID()) : 0;
    net::g_pGame->SendPartnerAction_1120(static_cast<uint16_t>(kUse.pOwner->GetID()),
                                         GetCharacters().GetFormKey(kUse.pOwner), kUse.kSkill.nCode, nTarget);
}

} // namespace SkillUse

// Checks shared by every skill run here from the owner's state to the entry's cooldown, before any
// handler; points, items and animation are left to the handlers.
uint8_t cSkillList::UseSkill(int32_t nIndex)
{
    using namespace SkillUse;
    CsC_AvObject* pOwner = m_pOwner;
    if (pOwner == nullptr || pOwner->m_bDie != 0)
        return 0;
    const int32_t nClass = pOwner->GetClassID();
    // Only the player's own tamer and partner wait for a pending skill; owners of other classes
    // skip this check.
    if ((nClass == CHAR_CLASS_TAMER_USER || nClass == CHAR_CLASS_PELKO_USER) && g_pDataMng != nullptr &&
        g_pDataMng->GetServerSync().IsSkillPending()) {
        PrintMessageByCode(MSG_PENDING);
        return 0;
    }
    sSKILL* pEntry = GetSkill(nIndex);
    if (pEntry == nullptr)
        return 0;
    const sUSE kUse{*this, nIndex, *pEntry, *pEntry->pSkill, pOwner};
    if (!CheckStat(kUse))
        return 0;
    // Offline nothing answers a use, so nothing would ever start a cooldown: it is not checked then.
    if (net::g_pGame != nullptr && pEntry->IsCooling(g_dGameTime)) {
        // The pick-up skill is refused during its cooldown too, but without message or partner
        // talk.
        if (kUse.kSkill.nCode != kPickUpCode)
            Refuse(kUse, MSG_BUSY);
        return 0;
    }
    // An entry with a basic action never reaches Dispatch, whatever its skill kind.
    return pEntry->nAction != ACTION_NONE ? RunBasicAction(kUse) : Dispatch(kUse);
}
