// The click-to-move control's clicks on characters and on the ground, and switching the steered
// character.
#include "client/world/characters/CMoveControl.h"

#include "client/world/characters/CMoveControl_internal.h"

#include "client/network/port/IGameWindows.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_World.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/characters/cType.h"

#include <cmath>

using namespace move_control;

namespace {

// Passed to ShowPelkoTalk when a ground click lies beyond kMaxClickDistance from the character
// that would walk.
constexpr int32_t kTalkTooFar = 30016;
// The skill-list entry whose start time a partner-battle attack click sets.
constexpr int32_t kAttackSkillEntry = 2;

// Height is ignored, so a slope does not count against the click limit: from (0, 0, 0) to (300,
// 400, 900) gives 500.
float Distance2D(const NiPoint3& kFrom, const NiPoint3& kTo)
{
    return std::hypot(kTo.x - kFrom.x, kTo.y - kFrom.y);
}

// Play mode 2: a click on a partner of the own team walks there, any other partner is attacked.
void ClickPartnerInBattle(CsC_AvObject* pObject)
{
    CsC_AvObject* pOwn = OwnPartner();
    const CPelko* pOwnPelko = AsPelko(pOwn);
    const CPelko* pClicked = AsPelko(pObject);
    if (pOwnPelko == nullptr || pClicked == nullptr)
        return;
    ICharacters& kSeam = GetCharacters();
    // The return keeps a team mate from falling through to the attack order below.
    if (pClicked->GetTeam() == pOwnPelko->GetTeam()) {
        kSeam.PelkoMoveTo(pOwn, pObject->GetPos(), CMoveControl::kClickRange, 0);
        return;
    }
    kSeam.SetBehaviourByMode(pOwn, kBehaviourAttack, pObject);
    // The entry belongs to the tamer's skill list although the partner attacks. Its start time is
    // stamped at the click, without waiting for a hit; a missing tamer or entry leaves the attack
    // order standing.
    if (CTamer* pTamer = AsTamer(OwnTamer())) {
        if (cSkillList::sSKILL* pSkill = pTamer->GetSkillList()->GetSkill(kAttackSkillEntry))
            pSkill->dCoolStart = g_dGameTime;
    }
}

} // namespace

void CMoveControl::OnClickObject(const cType& kType, CsC_AvObject* pObject)
{
    // Runs before every early return, so a click that leads to no action still removes the old
    // marker.
    GetWorldHost().HideMovePoint();
    if (pObject == nullptr)
        return;
    // Mode 2 ends here for all classes, so its clicks never reach the tamer orders below.
    if (g_nPlayMode == 2) {
        if (kType.GetClass() == cType::PELKO)
            ClickPartnerInBattle(pObject);
        return;
    }
    CsC_AvObject* pTamer = OwnTamer();
    if (!IsNormalPlay() || pTamer == nullptr)
        return;
    ICharacters& kSeam = GetCharacters();
    switch (kType.GetClass()) {
    case cType::PELKO:
        // Clearing the target first keeps the arrival from starting an interaction with something
        // clicked earlier.
        kSeam.SetActionTarget(pTamer, nullptr);
        kSeam.TamerMoveTo(pTamer, pObject->GetPos(), kClickRange, false, false);
        break;
    case cType::TAMER:
    case cType::NPC:
    case cType::EMPLOYMENT:
        // Reaching it runs the tamer's interaction with its action target.
        kSeam.SetActionTarget(pTamer, pObject);
        kSeam.TamerMoveTo(pTamer, pObject->GetPos(), kClickRange, false, false);
        break;
    case cType::MONSTER:
        // The tamer gets no walk order here; the attack is handed on through it to the partner.
        kSeam.CommandPartnerAttack(pTamer, pObject);
        break;
    default:
        break;
    }
}

void CMoveControl::OnClickGround(int32_t nScreenX, int32_t nScreenY, float fRange, int32_t nFlag, bool bKeepAction)
{
    CsC_World& kWorld = CsC_GetWorld();
    NiPoint3 kPoint;
    if (!kWorld.PickGroundFromScreen(nScreenX, nScreenY, kPoint))
        return;
    // The height is read again from the world at the picked x and y, so the walk target's z does
    // not depend on the pick.
    kPoint.z = kWorld.GetHeight(kPoint.x, kPoint.y);
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = OwnTamer();
    CsC_AvObject* pPartner = OwnPartner();

    if (g_nPlayMode == 2) {
        if (pPartner == nullptr)
            return;
        kSeam.PelkoMoveTo(pPartner, kPoint, fRange, nFlag);
        kSeam.SetBehaviourByMode(pPartner, kBehaviourHold, nullptr);
        // PostUpdate reapplies keys for as long as m_nKeyFlags is nonzero, which would compete
        // with the walk just ordered.
        ResetKeys();
        return;
    }
    if (!IsNormalPlay())
        return;

    if (IsPartnerTarget()) {
        if (pPartner == nullptr)
            return;
        // Set before the distance test, so a click refused as too far still changes the behaviour.
        // A distance of exactly kMaxClickDistance is accepted.
        kSeam.SetBehaviourByMode(pPartner, kBehaviourDirect, nullptr);
        if (Distance2D(pPartner->GetPos(), kPoint) > kMaxClickDistance) {
            net::GetGameWindows().ShowPelkoTalk(kTalkTooFar, nullptr);
            return;
        }
        kSeam.PelkoMoveTo(pPartner, kPoint, fRange, nFlag);
        // The tamer trails the walking partner; without a tamer the partner's walk still stands.
        if (pTamer != nullptr)
            kSeam.SetPendingAction(pTamer, kActionFollowPartner);
        return;
    }
    if (pTamer == nullptr)
        return;
    if (Distance2D(pTamer->GetPos(), kPoint) > kMaxClickDistance) {
        net::GetGameWindows().ShowPelkoTalk(kTalkTooFar, nullptr);
        return;
    }
    // The tamer takes the flag as a yes or no, while PelkoMoveTo gets the number itself.
    kSeam.TamerMoveTo(pTamer, kPoint, fRange, nFlag != 0, bKeepAction);
}

void SetMoveControlTarget(bool bPartner)
{
    CsC_AvObject* pTamer = OwnTamer();
    CsC_AvObject* pPartner = OwnPartner();
    if (pTamer == nullptr || pPartner == nullptr)
        return;
    ICharacters& kSeam = GetCharacters();
    CMoveControl* pNew = kSeam.GetMoveControl(bPartner ? pPartner : pTamer);
    // Choosing the character already steered must stop here, because running the speed exchange
    // below a second time would undo it.
    if (pNew == nullptr || pNew == g_pMoveControl)
        return;
    g_pMoveControl = pNew;

    CsC_AvObject::sBASE_STAT* pTamerStat = pTamer->GetBaseStat();
    CsC_AvObject::sBASE_STAT* pPartnerStat = pPartner->GetBaseStat();
    if (pTamerStat == nullptr || pPartnerStat == nullptr)
        return;
    // The steered character keeps the speed the player had.
    const float fTamerSpeed = pTamerStat->GetMoveSpeed();
    // The two speeds change places, so the tamer's had to be saved first: tamer 400 and partner
    // 600 become tamer 600 and partner 400.
    pTamerStat->SetMoveSpeed(pPartnerStat->GetMoveSpeed());
    pPartnerStat->SetMoveSpeed(fTamerSpeed);

    // The two orders form a pair in which the character not steered follows the other. Going back
    // to the tamer also clears its follow action, or it would keep trailing the partner.
    if (bPartner) {
        kSeam.SetBehaviourByMode(pPartner, kBehaviourStand, nullptr);
        kSeam.SetPendingAction(pTamer, kActionFollowPartner);
    } else {
        kSeam.SetBehaviourByMode(pPartner, kBehaviourFollow, nullptr);
        kSeam.SetPendingAction(pTamer, kActionNone);
    }
    // The two flags are written as opposites: 1 and 0 for the partner, 0 and 1 for the tamer.
    pNew->m_bPartnerMode = bPartner ? 1 : 0;
    pNew->m_bShownMode = bPartner ? 0 : 1;
    pNew->SetKeys(0);
}
