// The tamer's basic actions (the first entries of its list): calling and stopping the partners,
// attacking the current target, picking up the nearest item, changing the partner to a mercenary and
// resting. Each starts its entry's cooldown when it acts.
#include "client/world/skills/SkillUseSteps.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CItem.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/cStateFlags.h"

#include <cmath>

namespace SkillUse {

namespace {

// These are the slots asked for a partner when partners are called or stopped. A slot may be
// empty, so the loops test each answer for null.
constexpr int32_t kPartnerSlots = 3;
constexpr float kCallRange = 2600.0f;    // a partner this close (horizontally) stands, farther ones follow
constexpr float kPickUpRange = 1500.0f;
constexpr int32_t kOrderStand = 0; // the orders are the partner's behaviour states
constexpr int32_t kOrderFollow = 1;
constexpr int32_t kOrderAttack = 2;
constexpr uint8_t kResting = 1;

// Only the start time is written. The length stays as the entry was given it, so an entry whose
// dCoolLength is 0 is never cooling, even just after its use.
void StartCooldown(const sUSE& kUse) { kUse.kEntry.dCoolStart = g_dGameTime; }

// Height is ignored, so a partner on a ledge above counts as near. Gaps of 1000 in x and 2400 in y
// give 2600, which CallPartners still treats as close enough to stand.
float HorizontalDistance(const CsC_AvObject& kA, const CsC_AvObject& kB)
{
    return std::hypot(kA.GetPos().x - kB.GetPos().x, kA.GetPos().y - kB.GetPos().y);
}

// Each partner is judged by its own distance, so one call can make a near partner stand and a far
// one follow. The cooldown starts even when every slot is empty.
uint8_t CallPartners(const sUSE& kUse)
{
    ICharacters& kSeam = GetCharacters();
    for (int32_t nSlot = 0; nSlot < kPartnerSlots; ++nSlot) {
        CsC_AvObject* pPartner = kSeam.GetPlayerPartnerAt(nSlot);
        if (pPartner != nullptr)
            kSeam.SetPartnerOrder(pPartner, HorizontalDistance(*pPartner, *kUse.pOwner) <= kCallRange ? kOrderStand
                                                                                                     : kOrderFollow,
                                  nullptr);
    }
    StartCooldown(kUse);
    return 1;
}

// Unlike CallPartners, this gives the same order to all partners, whatever their distance.
uint8_t StopPartners(const sUSE& kUse)
{
    ICharacters& kSeam = GetCharacters();
    for (int32_t nSlot = 0; nSlot < kPartnerSlots; ++nSlot) {
        if (CsC_AvObject* pPartner = kSeam.GetPlayerPartnerAt(nSlot)) {
            kSeam.SetOrderTimer(pPartner, cSkillList::kNeverUsed);
            kSeam.SetPartnerOrder(pPartner, kOrderFollow, nullptr);
        }
    }
    StartCooldown(kUse);
    return 1;
}

uint8_t AttackTarget(const sUSE& kUse)
{
    // A null answer covers both no target and one that may not be attacked. Either way the action
    // ends before its cooldown starts.
    CsC_AvObject* pTarget = AttackableTarget();
    if (pTarget == nullptr)
        return 0;
    ICharacters& kSeam = GetCharacters();
    // Only the partner in slot 0 is sent to attack; the other slots keep their orders.
    CsC_AvObject* pPartner = kSeam.GetPlayerPartnerAt(0);
    if (g_nPlayMode == 1 || g_nPlayMode == 3) {
        // A riding tamer carries the attack itself: it is queued on the tamer, who walks to the
        // target even if it was heading elsewhere.
        if (kSeam.IsRiding(kUse.pOwner)) {
            kSeam.QueueMountedAttack(kUse.pOwner, pTarget);
            kSeam.TamerWalkToward(kUse.pOwner, pTarget, kFollowRange);
        } else {
            // On foot the tamer sets off only when it has no move target, so a walk to an item
            // begun by PickUpNearest is not cut short.
            if (kSeam.GetMoveTarget(kUse.pOwner) == nullptr)
                kSeam.TamerWalkToward(kUse.pOwner, pTarget, kFollowRange);
            if (pPartner != nullptr)
                kSeam.SetPartnerOrder(pPartner, kOrderAttack, pTarget);
        }
    } else if (g_nPlayMode == 2) {
        // In this mode the tamer does not walk; only the partner is given something to do.
        if (pPartner != nullptr)
            kSeam.SetPartnerOrder(pPartner, kOrderAttack, pTarget);
    } else {
        return 0;
    }
    StartCooldown(kUse);
    return 1;
}

uint8_t PickUpNearest(const sUSE& kUse)
{
    ICharacters& kSeam = GetCharacters();
    if (kSeam.IsRiding(kUse.pOwner)) {
        PrintMessageByCode(MSG_RIDING);
        return 0;
    }
    // The cooldown starts before the search, so a press that finds no item in range still costs
    // it. Only the riding refusal above is free.
    StartCooldown(kUse);
    if (g_pDropItemMng == nullptr)
        return 1;
    const NiPoint3& kPos = kUse.pOwner->GetPos();
    CItem* pItem =
        g_pDropItemMng->FindNearest(static_cast<uint32_t>(kUse.pOwner->GetID()), kPos.x, kPos.y, kPickUpRange);
    // When the nearest item is the one already being walked to, a repeated press leaves that walk
    // alone instead of starting it again.
    if (pItem == nullptr || kSeam.GetMoveTarget(kUse.pOwner) == pItem)
        return 1;
    // The item is recorded as move target as well as walked to; the test above and AttackTarget
    // both read that record.
    kSeam.SetMoveTarget(kUse.pOwner, pItem);
    kSeam.TamerWalkToward(kUse.pOwner, pItem, 0.0f);
    return 1;
}

// nSlot counts from 1 to 3. The checks run from form change to open shop to empty slot, and the
// first that fails decides the message.
uint8_t ChangePartner(const sUSE& kUse, int32_t nSlot)
{
    ICharacters& kSeam = GetCharacters();
    if (cData_Tactics::IsPartnerFormLocked()) {
        PrintMessageByCode(MSG_FORM_CHANGING);
        return 0;
    }
    const cStateFlags* pFlags = kSeam.GetStateFlags(kSeam.GetPlayerTamer());
    // Either flag is enough to refuse, so a shop still being prepared blocks the change too. A
    // tamer without state flags counts as having no shop.
    if (pFlags != nullptr && (pFlags->GetFlags() & (cStateFlags::SHOP_OPEN | cStateFlags::SHOP_PREPARE)) != 0) {
        PrintMessageByCode(MSG_SHOP_OPEN);
        return 0;
    }
    if (g_pDataMng == nullptr)
        return 0;
    // Mercenary slots 1 to 3 are the records 0 to 2.
    if (!g_pDataMng->GetTactics().IsSlotUsed(nSlot - 1)) {
        PrintMessageByCode(MSG_EMPTY_SLOT);
        return 0;
    }
    cData_ServerSync& kSync = g_pDataMng->GetServerSync();
    // One pending skill request blocks another change, without a message.
    if (kSync.IsSkillPending())
        return 0;
    StartCooldown(kUse);
    if (!g_pDataMng->GetTactics().CanChangePartner())
        return 0;
    // The request carries the slot number counted from 1, not the record index used in the check
    // above: slot 2 is checked as record 1 but sent as 2.
    int32_t nValue = nSlot;
    kSync.AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nValue);
    return 1;
}

uint8_t Rest(const sUSE& kUse)
{
    if (kUse.pOwner->m_bDie != 0) {
        PrintMessageByCode(MSG_OWNER_DEAD);
        return 0;
    }
    ICharacters& kSeam = GetCharacters();
    if (kSeam.IsInBattle(kUse.pOwner)) {
        PrintMessageByCode(MSG_IN_BATTLE);
        return 0;
    }
    CsC_AvObject* pPartner = kSeam.GetPlayerPartnerAt(0);
    // Either one walking is enough to refuse. A missing partner does not stop the tamer from
    // resting.
    if (kSeam.IsWalkingPath(kUse.pOwner) || (pPartner != nullptr && kSeam.IsWalkingPath(pPartner))) {
        PrintMessageByCode(MSG_MOVING);
        return 0;
    }
    // Already resting is refused silently, so the request is not sent twice.
    if (kSeam.GetRestState(kUse.pOwner) == kResting)
        return 0;
    kUse.pOwner->DeletePath();
    if (pPartner != nullptr)
        pPartner->DeletePath();
    if (net::g_pGame != nullptr)
        net::g_pGame->SendMisc_1069();
    StartCooldown(kUse);
    return 1;
}

} // namespace

uint8_t RunBasicAction(const sUSE& kUse)
{
    switch (kUse.kEntry.nAction) {
    case cSkillList::ACTION_CALL_PARTNER:
        return CallPartners(kUse);
    case cSkillList::ACTION_PARTNER_STAY:
        return StopPartners(kUse);
    case cSkillList::ACTION_ATTACK:
        return AttackTarget(kUse);
    case cSkillList::ACTION_PICK_UP:
        return PickUpNearest(kUse);
    case cSkillList::ACTION_MERCENARY_1:
        return ChangePartner(kUse, 1);
    case cSkillList::ACTION_MERCENARY_2:
        return ChangePartner(kUse, 2);
    case cSkillList::ACTION_MERCENARY_3:
        return ChangePartner(kUse, 3);
    case cSkillList::ACTION_REST:
        return Rest(kUse);
    // ACTION_NONE lands here, so an entry that is no basic action does nothing and answers 0.
    default:
        return 0;
    }
}

} // namespace SkillUse
