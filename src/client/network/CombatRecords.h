#pragma once
// The two halves of one combat result as the combat messages build them (the attacker side and the
// target side), copied whole into the battle log, and the damage tally's payload.

#include <cstdint>

namespace net {

class IGameCharacter;

// Attack kinds (also the key of the attacker's attack animation).
enum eAttackKind : int32_t {
    ATTACK_NORMAL = 10,
    ATTACK_CRITICAL = 11,
    ATTACK_NO_DAMAGE = 12,
    ATTACK_SKILL = 13,
    ATTACK_REACTION = 14,     // a reaction of a target effect
    ATTACK_MONSTER_HELD = 15, // a monster skill of type 18 or 19
};
// Hit kinds of the target side.
enum eHitKind : int32_t {
    HIT_DAMAGE = 100,
    HIT_MISS = 101,
    HIT_BLOCKED = 102,
    HIT_KNOCKBACK = 103, // only the last part keeps it
    HIT_DOT_DAMAGE = 104,
    HIT_DOT_HEAL = 105,
    HIT_BUFF_QUIET = 108,
};

struct sATTACK_INFO
{
    uint16_t nAttacker = 0; // 0: none
    int32_t nKind = 0;      // eAttackKind
    int32_t nSkill = 0;     // slot index, skill code or buff code; -1 for an item skill not in the list
    uint8_t bRanged = 0;    // set by the hit-result routine
    int32_t nAnimation = 0; // 0: the routine derives it
    float fSpeed = 0.0f;    // set by the hit-result routine
    int32_t nExtra = 0;     // passed through to the hit
    int32_t nItemSkill = 0; // the code of an item skill whose nSkill is -1
};

// The five values: 0 the HP change (negative for damage), 1 the change of the displayed HP rate,
// 2 the DS change; 3 and 4 stay 0.
struct sTARGET_INFO
{
    uint16_t nTarget = 0;
    int32_t nKind = 0;     // eHitKind
    int32_t nCritical = 0; // 1: a critical hit
    int32_t aValues[5] = {};
};

// Game event 285, the damage tally.
constexpr int GE_DAMAGE_TALLY = 285;
struct sDAMAGE_TALLY
{
    uint32_t nAttacker = 0;
    uint32_t nTarget = 0;
    int32_t nAmount = 0;
};

// Game event 37 with a battle-log line (only while its window is shown, which the caller checks):
// both records whole, a 4-byte time, the absolute amount and, unless nLast is negative, the last flag.
void PostBattleLog(const sATTACK_INFO& kAttack, const sTARGET_INFO& kTarget, int32_t nTime, int32_t nAmount,
                   int32_t nLast);
bool IsBattleLogShown(); // window type 153 is shown
void PostDamageTally(uint16_t nAttacker, uint16_t nTarget, int32_t nAmount); // game event 285
// A skill result's HP change (value 0) on its target: a change of 0 makes the result a miss; the own
// partner's gauge takes the change; another present target's displayed rate catches up with the rate
// sent (value 1 carries the step).
void ApplySkillHpChange(sATTACK_INFO& kAttack, sTARGET_INFO& kInfo, IGameCharacter* pTarget, uint8_t nRate);
// The hit's attribute effect by the settings' hit-effect option: 0 none (-1), 1 plain (0), 2 the
// attacker's first attribute when it beats the target's, else 0. Options above 2 are taken as 0.
int32_t AttributeEffectOf(IGameCharacter& kAttacker, IGameCharacter& kTarget);

} // namespace net
