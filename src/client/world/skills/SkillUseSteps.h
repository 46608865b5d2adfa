#pragma once
// Inside skill use: one use in progress, the named checks every handler picks from, and the handlers of
// the skill kinds and the basic actions. Only the cSkillList_use/_attack/_tamer/_actions files include it.

#include "client/network/port/WindowTypes.h"
#include "client/world/skills/cSkillList.h"

#include <cstdint>

class CsC_AvObject;

namespace SkillUse {

// Message codes of the refusals.
enum eMSG : int {
    MSG_BUSY = 13002,          // still cooling down, or the owner is busy attacking
    MSG_NO_POINTS = 13003,
    MSG_EMPTY_SLOT = 13007,    // the mercenary slot holds no partner
    MSG_LEVEL = 14007,
    MSG_TARGET_DEAD = 14009,
    MSG_NO_TARGET = 16001,
    MSG_IN_BATTLE = 16002,
    MSG_NOT_PARTY = 17004,
    MSG_OUT_OF_RANGE = 17005,
    MSG_OWNER_DEAD = 20050,
    MSG_MOVING = 20068,
    MSG_RIDING = 30014,
    MSG_PENDING = 30015,
    MSG_SHOP_OPEN = 30058,
    MSG_FORM_CHANGING = 30511,
    MSG_AREA = 30555,
    MSG_NO_ITEMS = 30686,
};

constexpr int32_t kPickUpCode = 1000004;      // the automatic pick-up: no cooldown message
constexpr float kFollowRange = 1500.0f;        // the tamer walks within this of its attack target
constexpr int32_t kItemTypeSkillItem = 70;    // the items a skill with the item flag needs
constexpr int32_t kJumpBoosterEffect = 9801;

// One use of a list entry.
struct sUSE
{
    cSkillList& kList;
    int32_t nIndex;
    cSkillList::sSKILL& kEntry;
    const CsSkillMng::sINFO& kSkill;
    CsC_AvObject* pOwner;

    bool IsPartner() const;  // the player's partner (class 11)
    bool IsTamer() const;    // the player's tamer (class 13)
    int32_t Kind() const;    // the skill kind
};

// --- the named checks: true passes; a refusal is silent or prints its one message ---
bool CheckAnimation(const sUSE& kUse);  // a new action may start (silent)
bool CheckBusy(const sUSE& kUse);       // no attack running (13002, spoken by a partner)
bool CheckLevel(const sUSE& kUse);      // 14007
bool CheckPoints(const sUSE& kUse);     // 13003, spoken by a partner
bool CheckStat(const sUSE& kUse);       // the owner's base stat reaches the minimum (silent)
bool CheckItems(const sUSE& kUse);      // with the item flag: enough items of type 70 (30686)
bool HasItemFlag(const sUSE& kUse);
// A message, spoken too when the owner is the player's partner.
void Refuse(const sUSE& kUse, int nCode);

// The current target when it may be attacked; without one 16001, a target not to attack is silent.
CsC_AvObject* AttackableTarget();

// Packet 1120 (owner id, form key, skill code, target id) while a game server is connected.
void SendPartnerAction(const sUSE& kUse, CsC_AvObject* pTarget);

// Area rule 1: the map is not among the tamer skill's maps; 2: it is; any other rule holds everywhere.
bool IsAreaRuleMet(int32_t nAreaRule, int32_t nTamerSkillIndex);

// --- the skill-kind handlers (the answer is not interpreted) ---
uint8_t UseAttackSkill(const sUSE& kUse);      // kinds 17, 18, 51
uint8_t UsePartySkill(const sUSE& kUse);       // kind 22
uint8_t UseSelfSkill(const sUSE& kUse);        // kinds 11, 25
uint8_t UseSelfTargetSkill(const sUSE& kUse);  // kind 13
uint8_t UseItemSkill(const sUSE& kUse);        // kind 24
uint8_t UseTamerSkill(const sUSE& kUse);       // the tamer-skill path (kinds 11-14, 24, 25, 55)

// --- the basic actions ---
uint8_t RunBasicAction(const sUSE& kUse);

} // namespace SkillUse
