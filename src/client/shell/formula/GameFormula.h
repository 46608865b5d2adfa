#pragma once
// The game rules behind the numbers the client shows for characters: a partner's and the tamer's stats
// from the data tables, the bonuses of equipment, sockets, options, buffs and evolution, experience steps,
// the cost of an evolution, attack speed and range. No state: every call reads the tables (g_pBaseMng,
// g_pPelkoMng, g_pSkillMng, g_pItemMng, g_pTamerMng) and the player's data (IGameFormulaPlayer) afresh,
// and answers 0 when a record, table or the player's data it needs is missing.
//
// Every truncation cuts toward zero. The factors 0.01 and 0.0001 are single-precision constants widened
// to double (0.01f lies slightly below one hundredth, which the added 0.0001 makes up for), except in
// GetEquipOptionBonus, which uses double constants. Callers compare results with the server's, so the
// exact order of the arithmetic matters.
//
// Stat codes: 3 max HP, 4 max Kvessa, 5 attack, 6 critical, 7 defence, 8 evasion, 10 attack speed,
// 12 hit rate, 17 (option mapping only), 20 all of 3, 4, 5 and 7.

#include "client/shell/formula/IGameFormulaPlayer.h"
#include "client/table/CsSkillMng.h"

#include <cstdint>

namespace GameFormula {

// A partner whose stats are asked for.
struct sPELKO_KEY {
    uint32_t nPelkoId = 0;     // its form in the creature table
    int32_t nLevel = 0;
    float fSizeFactor = 1.0f;  // scales max HP, defence, critical and attack of the creature
};

// A tamer whose stats are asked for.
struct sTAMER_KEY {
    uint32_t nTamerId = 0;     // its record in the tamer table
    int32_t nLevel = 0;
    int32_t nPercent = 100;    // the final stats are this percent of base plus equipment
};

using sAPPLY = CsSkillMng::sAPPLY;

// --- distance, skills, evolution rate, experience ---
// Distance in the ground plane (the height is ignored).
float GetDistance2D(float fX1, float fY1, float fX2, float fY2);
// The same between two world objects (anything with GetPos() giving x and y).
template <class TObjectA, class TObjectB> float GetDistance2D(TObjectA* pA, TObjectB* pB)
{
    const auto kA = pA->GetPos();
    const auto kB = pB->GetPos();
    return GetDistance2D(kA.x, kA.y, kB.x, kB.y);
}
// Value of apply entry 0 to 2 of a skill at a level: level × increase + base; special skills count
// levels from 1 for entries 1 and 2 (and give critical/evasion of operation 207 in hundredths).
int32_t GetSkillApplyValue(uint32_t nSkillCode, int32_t nLevel, int nEntry);
// (the base table's evolution rate of the type - 100) × 0.01; 0 without the base table.
float GetEvoTypeRate(int32_t nEvoType);
// One percent of the experience the level needs (partner base of kind 1, a level below 1 taken as 1).
int64_t GetExpPercentUnit(int32_t nLevel);
// The same at the creature's level value plus the level.
int64_t GetPelkoExpPercentUnit(uint32_t nPelkoId, int32_t nLevel);
// The same from the tamer bases (kind 1, the level exactly as given).
int64_t GetTamerExpPercentUnit(int32_t nLevel);
// The skill mastery experience a creature's form needs at a mastery level: one hundredth of the
// experience value of the partner base of the creature's base-stat kind at that level; 0 without a
// creature or base record.
int64_t GetSkillMasteryExp(uint32_t nPelkoId, int32_t nMasteryLevel);

// --- partner stats: the creature's value (scaled where noted) + the partner base of its kind ---
int32_t GetStatBonusMaxHP(const sPELKO_KEY* pKey);      // 3, scaled
int32_t GetStatBonusMaxKvessa(const sPELKO_KEY* pKey);  // 4
int32_t GetStatBonusDefence(const sPELKO_KEY* pKey);    // 7, scaled
int32_t GetStatBonusA(const sPELKO_KEY* pKey);          // 8 evasion
int32_t GetStatBonusB(const sPELKO_KEY* pKey);          // 6 critical, scaled
int32_t GetStatBonusC(const sPELKO_KEY* pKey);          // 5 attack, scaled
int32_t GetStatBonusHitRate(const sPELKO_KEY* pKey);    // 12
// The creature's attack growth times the level's factor, truncated; 0 when a record is missing. No table
// names the growth value or the factor yet, so it answers 0 for every creature until one does.
int32_t GetAttackGrowth(uint32_t nPelkoId, int32_t nLevel);
// The evolution type's share of the base stat: truncate(GetEvoTypeRate × base).
int32_t GetEvoStatMaxHP(const sPELKO_KEY* pKey);
int32_t GetEvoStatMaxKvessa(const sPELKO_KEY* pKey);
int32_t GetEvoStatDefence(const sPELKO_KEY* pKey);
int32_t GetEvoStatAttack(const sPELKO_KEY* pKey);

// --- evolution cost, attack range and speed ---
// What evolving from the current creature at a level to the target creature costs.
int32_t GetEvolutionCost(uint32_t nCurrentId, int32_t nLevel, uint32_t nTargetId);
// The creature's range, times the scale for creatures of base-stat kind 1.
float GetAttackRange(uint32_t nPelkoId, float fScale);
// Seconds per attack: the creature's milliseconds × 0.001, × 0.71428573 in play mode 2.
float GetAttackSpeed(uint32_t nPelkoId);

// --- partner equipment ---
// The bonus three apply entries give to a stat of the partner. Attack-speed bonuses (code 10) lower the
// time: the result is minus the sum of the applied entries.
int32_t ApplySkillBonus(const sPELKO_KEY* pKey, const sAPPLY* pEntries, int nCode);
// The bonus of the twelve equipment slots (levels met, skill of one of the creature's families or 17).
int32_t GetPelkoEquipBonus(const sPELKO_KEY* pKey, int nCode);
// The same rule over slots the caller hands in (the device's twelve chip slots) for a tamer of the level.
int32_t GetPelkoEquipBonus(const sPELKO_KEY* pKey, int nCode, int32_t nTamerLevel,
                           const IGameFormulaPlayer::sEQUIP_SLOT* pSlots, int nSlotCount);
inline int32_t GetPelkoEquipBonusMaxHP(const sPELKO_KEY* pKey) { return GetPelkoEquipBonus(pKey, 3); }
inline int32_t GetPelkoEquipBonusMaxKvessa(const sPELKO_KEY* pKey) { return GetPelkoEquipBonus(pKey, 4); }
inline int32_t GetPelkoEquipBonusAttack(const sPELKO_KEY* pKey) { return GetPelkoEquipBonus(pKey, 5); }
inline int32_t GetPelkoEquipBonusCritical(const sPELKO_KEY* pKey) { return GetPelkoEquipBonus(pKey, 6); }
inline int32_t GetPelkoEquipBonusDefence(const sPELKO_KEY* pKey) { return GetPelkoEquipBonus(pKey, 7); }
inline int32_t GetPelkoEquipBonusEvasion(const sPELKO_KEY* pKey) { return GetPelkoEquipBonus(pKey, 8); }
inline int32_t GetPelkoEquipBonusAttackSpeed(const sPELKO_KEY* pKey) { return GetPelkoEquipBonus(pKey, 10); }
inline int32_t GetPelkoEquipBonusHitRate(const sPELKO_KEY* pKey) { return GetPelkoEquipBonus(pKey, 12); }
// The bonus of one slot whose item targets the partner (effect target 1 or 2): its skill at the slot's
// rate, plus each socket item's own skill at the socket's rate, scaled by the slot's effect value.
int64_t GetPelkoEquipSkillBonus(const sPELKO_KEY* pKey, int nCode, int nSlot);
// The bonus of one slot's options for a stat (levels met, a timed item still running).
int64_t GetEquipOptionBonus(int nCode, int nSlot);

// --- partner buffs ---
// The bonus of the partner's active buffs (first list) to a stat whose base value is X (at least 1).
int64_t GetBuffSkillBonus(int nTarget, int64_t nBaseValue);
// Sum of increase × level of the first skill of each entry of the second / third buff list.
int64_t GetBuffListBonus2(int nTarget);
int64_t GetBuffListBonus3(int nTarget);

// --- tamer ---
// The tamer base of the tamer's kind at its level.
int32_t GetTamerBaseMaxHP(const sTAMER_KEY* pKey);
int32_t GetTamerBaseMaxKvessa(const sTAMER_KEY* pKey);
int32_t GetTamerBaseAttack(const sTAMER_KEY* pKey);
int32_t GetTamerBaseDefence(const sTAMER_KEY* pKey);
// The bonus three apply entries give to a tamer stat at a rate, and at a socket rate unless it is -1.
int32_t TamerApplyBonus(const sTAMER_KEY* pKey, const sAPPLY* pEntries, int nCode, int32_t nRate,
                        int32_t nSocketRate);
// The bonus of the twelve equipment slots to a tamer stat.
int32_t GetTamerEquipBonus(const sTAMER_KEY* pKey, int nCode);
inline int32_t GetTamerEquipBonusMaxHP(const sTAMER_KEY* pKey) { return GetTamerEquipBonus(pKey, 3); }
inline int32_t GetTamerEquipBonusMaxKvessa(const sTAMER_KEY* pKey) { return GetTamerEquipBonus(pKey, 4); }
inline int32_t GetTamerEquipBonusAttack(const sTAMER_KEY* pKey) { return GetTamerEquipBonus(pKey, 5); }
inline int32_t GetTamerEquipBonusDefence(const sTAMER_KEY* pKey) { return GetTamerEquipBonus(pKey, 7); }
// truncate((base + equipment) × percent × 0.01 + 0.0001).
int32_t GetTamerMaxHP(const sTAMER_KEY* pKey);
int32_t GetTamerMaxKvessa(const sTAMER_KEY* pKey);
int32_t GetTamerAttack(const sTAMER_KEY* pKey);
int32_t GetTamerDefence(const sTAMER_KEY* pKey);

} // namespace GameFormula
