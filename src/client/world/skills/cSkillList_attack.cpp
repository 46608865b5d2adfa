// Skills aimed at another character: attack skills on the current target (kinds 17, 18 and 51), the
// partner's skill on a party member (kind 22), and which objects may be attacked.
#include "client/world/skills/SkillUse.h"
#include "client/world/skills/SkillUseSteps.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_ModelTable.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsSkillMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <algorithm>

namespace SkillUse {

namespace {

// Of the attack kinds handled here, this one is reserved for partners: a tamer's use of it starts
// no attack, and play mode 2 refuses it.
constexpr int32_t kKindPartnerAttack = 17;
constexpr uint16_t kRangeScaled = 1;     // the range is a multiple of the owner's body radius
constexpr int32_t kTamerSkillIndexShift = 7; // the tamer's attack counts its skills after the basic actions
constexpr int32_t kOrderOwnAction = 3;
constexpr int32_t kTamerActionSkill = 1;

// The skill's attack range, and whether it is absolute (not scaled with the owner's body).
float AttackRange(const sUSE& kUse, bool& bAbsolute)
{
    // Every mode other than kRangeScaled counts as absolute. The flag travels with the range to
    // the attack calls, which receive both.
    bAbsolute = kUse.kSkill.nRangeMode != kRangeScaled;
    if (bAbsolute)
        return kUse.kSkill.fRange;
    const CsC_ModelTable::sMODEL* pModel =
        g_pModelTable != nullptr ? g_pModelTable->GetModel(kUse.pOwner->GetModelID()) : nullptr;
    // Without a model the body size is 0, so a scaled range becomes 0 too. With a table range of
    // 2, a body of 50 and a scale of 1.5 the result is 150.
    const float fBody = pModel != nullptr ? pModel->kInfo.fSize : 0.0f;
    return kUse.kSkill.fRange * fBody * kUse.pOwner->GetScale();
}

// The area rule of an area-limited tamer skill lets the skill through on this map; otherwise 30555.
bool PassesAreaRule(const sUSE& kUse)
{
    const CsSkillMng::sTAMER_SKILL* pTamerSkill =
        g_pSkillMng != nullptr ? g_pSkillMng->FindTamerSkill(-1, kUse.kSkill.nCode) : nullptr;
    // A skill with no tamer-skill record, or one without an area limit, passes; the rule itself is
    // asked only for limited skills.
    if (pTamerSkill == nullptr || !pTamerSkill->IsAreaLimited() ||
        IsAreaRuleMet(pTamerSkill->nAreaKind, pTamerSkill->nIndex))
        return true;
    PrintMessageByCode(MSG_AREA, const_cast<wchar_t*>(kUse.kSkill.szName));
    return false;
}

void PartnerAttack(const sUSE& kUse, CsC_AvObject* pTarget, float fRange, bool bAbsolute)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    // While riding, the attack is queued on the tamer and the target becomes its move target. On
    // foot the partner attacks by itself.
    if (kSeam.IsRiding(kUse.pOwner)) {
        kSeam.QueueSkillAttack(pTamer, pTarget, kUse.nIndex, fRange, bAbsolute);
        kSeam.SetMoveTarget(pTamer, pTarget);
    } else {
        // The skill, target and range are stored before the order is given, so that the order
        // finds them in place.
        kSeam.SetSkillAttack(kUse.pOwner, pTarget, fRange, kUse.nIndex, bAbsolute);
        kSeam.SetPartnerOrder(kUse.pOwner, kOrderOwnAction, pTarget);
        kSeam.SetMoveTarget(pTamer, nullptr);
    }
    // The tamer follows in both cases. The distance given to the walk never falls below
    // kFollowRange, however short the skill's range.
    kSeam.TamerWalkToward(pTamer, pTarget, std::max(fRange, kFollowRange));
}

void TamerAttack(const sUSE& kUse, CsC_AvObject* pTarget, float fRange, bool bAbsolute)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kUse.pOwner;
    // The tamer gets off before attacking. The pending test keeps a second ride-off from being
    // started while the first is still awaited.
    if (kSeam.IsRiding(pTamer) && g_pDataMng != nullptr &&
        !g_pDataMng->GetServerSync().IsPending(cData_ServerSync::RIDE_OFF)) {
        kSeam.EndRide(pTamer);
        g_pDataMng->GetServerSync().AddWait(cData_ServerSync::RIDE_OFF, 0);
    }
    kSeam.SetMoveTarget(pTamer, nullptr);
    kSeam.SetSkillAttack(pTamer, pTarget, fRange, kUse.nIndex - kTamerSkillIndexShift, bAbsolute);
    const CsSkillMng::sTAMER_SKILL* pTamerSkill =
        g_pSkillMng != nullptr ? g_pSkillMng->FindTamerSkill(-1, kUse.kSkill.nCode) : nullptr;
    // A skill without a tamer-skill record sets -1, which also replaces the index left by an
    // earlier skill.
    kSeam.SetCurrentTamerSkill(pTamer, pTamerSkill != nullptr ? pTamerSkill->nIndex : -1);
    // The action starts last, once target, range and current skill are all set.
    kSeam.StartTamerAction(pTamer, kTamerActionSkill);
}

} // namespace

// Only a missing target gets a message here. A target of the wrong class or team also gives null,
// but silently.
CsC_AvObject* AttackableTarget()
{
    CsC_AvObject* pTarget = GetWorldHost().GetTarget();
    if (pTarget == nullptr)
        PrintMessageByCode(MSG_NO_TARGET);
    return IsAttackableTarget(pTarget) ? pTarget : nullptr;
}

uint8_t UseAttackSkill(const sUSE& kUse)
{
    CsC_AvObject* pTarget = AttackableTarget();
    if (pTarget == nullptr)
        return 0;
    if (pTarget->m_bDie != 0) {
        PrintMessageByCode(MSG_TARGET_DEAD);
        return 0;
    }
    // The checks stop at the first failure, so their order decides which refusal the player meets.
    // All of them come before any attack state is changed.
    if (!CheckAnimation(kUse) || !CheckBusy(kUse) || !CheckLevel(kUse) || !CheckPoints(kUse) || !CheckStat(kUse) ||
        !CheckItems(kUse))
        return 0;
    bool bAbsolute = true;
    const float fRange = AttackRange(kUse, bAbsolute);
    const bool bPartnerKind = kUse.Kind() == kKindPartnerAttack;
    switch (g_nPlayMode) {
    case 1:
    case 3:
        if (kUse.IsPartner())
            PartnerAttack(kUse, pTarget, fRange, bAbsolute);
        else if (kUse.IsTamer() && !bPartnerKind)
            TamerAttack(kUse, pTarget, fRange, bAbsolute);
        return 1;
    case 2:
        // The kind is tested first, so a partner attack is refused without the area message.
        if (bPartnerKind || !PassesAreaRule(kUse))
            return 0;
        GetCharacters().SetAttackTarget(kUse.pOwner, pTarget);
        GetCharacters().SetPartnerOrder(kUse.pOwner, kOrderOwnAction, pTarget);
        return 1;
    default:
        return 0;
    }
}

uint8_t UsePartySkill(const sUSE& kUse)
{
    // The target comes from the target window, not from GetTarget as for attacks.
    CsC_AvObject* pTarget = GetWorldHost().GetTargetWindowObject();
    if (pTarget == nullptr) {
        PrintMessageByCode(MSG_NO_TARGET);
        return 0;
    }
    CPelko::sNAME_COLOR_QUERY kQuery;
    kQuery.nObjectID = static_cast<uint32_t>(pTarget->GetID());
    // The event's handler answers through kQuery.nResult. If that is still 0 the target counts as
    // outside the party, unless it is the player's own partner.
    FireGameEvent(GE_PARTNER_NAME_COLOR, &kQuery);
    if (kQuery.nResult == 0 && pTarget != GetCharacters().GetPlayerPartner()) {
        PrintMessageByCode(MSG_NOT_PARTY);
        return 0;
    }
    const NiPoint3 kGap = pTarget->GetPos() - kUse.pOwner->GetPos();
    // The distance includes height, and the table range is used as it stands, without the body
    // scaling of AttackRange.
    if (kGap.Length() > kUse.kSkill.fRange) {
        PrintMessageByCode(MSG_OUT_OF_RANGE);
        return 0;
    }
    if (pTarget->m_bDie != 0) {
        PrintMessageByCode(MSG_TARGET_DEAD);
        return 0;
    }
    if (!CheckAnimation(kUse) || !CheckPoints(kUse) || !CheckBusy(kUse))
        return 0;
    if (!HasItemFlag(kUse) || !CheckItems(kUse))
        return 0;
    SendPartnerAction(kUse, pTarget);
    return 1;
}

} // namespace SkillUse

// Death is not tested here; UseAttackSkill does that itself with its own message.
bool IsAttackableTarget(CsC_AvObject* pTarget)
{
    if (pTarget == nullptr)
        return false;
    const int32_t nClass = pTarget->GetClassID();
    switch (g_nPlayMode) {
    case 1:
    case 3:
        return nClass == CHAR_CLASS_MONSTER;
    case 2: {
        if (nClass == CHAR_CLASS_MONSTER)
            return true;
        if (nClass != CHAR_CLASS_PELKO)
            return false;
        ICharacters& kSeam = GetCharacters();
        CsC_AvObject* pOwn = kSeam.GetPlayerPartner();
        // Teams are compared with the player's own partner, which therefore rules itself out.
        // Without a partner there is no team to compare, and any CHAR_CLASS_PELKO object is
        // accepted.
        return pOwn == nullptr || kSeam.GetTeam(pTarget) != kSeam.GetTeam(pOwn);
    }
    default:
        return false;
    }
}
