#pragma once
// Which fields of the table records the formulas read. The records keep the names of the workbook columns
// that fill them; the meanings the rules give those columns are named here, in one place.

#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTamerMng.h"

#include <cstdint>

namespace GameFormula::Records {

// --- creature record ---
// Kind of its partner base (1 also scales the attack range).
inline int32_t BaseStatKind(const CsPelkoMng::sINFO& kPelko) { return kPelko.nCol40; }
// Added to the partner's level for its experience steps and evolution costs.
inline int32_t LevelValue(const CsPelkoMng::sINFO& kPelko) { return static_cast<int32_t>(kPelko.nCol28); }
// Family i (0 to 2); an item skill for one of them (or for 17, any) suits the partner.
inline int32_t Family(const CsPelkoMng::sINFO& kPelko, int i)
{
    const int32_t aFamily[3] = { kPelko.nCol15, kPelko.nCol17, kPelko.nCol19 };
    return aFamily[i];
}
// The class value (column 21): the creature card's class icon is cell class - 1.
inline int32_t ClassValue(const CsPelkoMng::sINFO& kPelko) { return kPelko.nCol21; }
// The ten 16-bit stats, columns 29 to 38.
inline int32_t MaxHP(const CsPelkoMng::sINFO& kPelko) { return kPelko.aCol29[0]; }
inline int32_t MaxKvessa(const CsPelkoMng::sINFO& kPelko) { return kPelko.aCol29[1]; }
inline int32_t Defence(const CsPelkoMng::sINFO& kPelko) { return kPelko.aCol29[2]; }
inline int32_t Evasion(const CsPelkoMng::sINFO& kPelko) { return kPelko.aCol29[3]; }
// aCol29[4] is the move speed.
inline int32_t Critical(const CsPelkoMng::sINFO& kPelko) { return kPelko.aCol29[5]; }
inline int32_t Attack(const CsPelkoMng::sINFO& kPelko) { return kPelko.aCol29[6]; }
inline uint16_t AttackSpeedMs(const CsPelkoMng::sINFO& kPelko) { return static_cast<uint16_t>(kPelko.aCol29[7]); }
inline uint16_t AttackRange(const CsPelkoMng::sINFO& kPelko) { return static_cast<uint16_t>(kPelko.aCol29[8]); }
inline int32_t HitRate(const CsPelkoMng::sINFO& kPelko) { return kPelko.aCol29[9]; }

// --- tamer record ---
inline int32_t BaseStatKind(const CsTamerMng::sTAMER& kTamer) { return kTamer.nType; }

// --- item record ---
inline int32_t RequiredTamerLevel(const CsItemMng::sINFO& kItem) { return kItem.nRequiredLevel; }
inline int32_t RequiredPelkoLevel(const CsItemMng::sINFO& kItem) { return kItem.nCol29; }
inline int32_t ItemKind(const CsItemMng::sINFO& kItem) { return kItem.nClass; }
// 0 none, 1 and 2: whom the equipment's effect serves.
inline int32_t EffectTarget(const CsItemMng::sINFO& kItem) { return kItem.nCol32; }
// Time kinds 1 to 3 limit the item's use to a period.
inline bool IsTimed(const CsItemMng::sINFO& kItem) { return kItem.nTimeKind >= 1 && kItem.nTimeKind <= 3; }
inline uint32_t SkillCode(const CsItemMng::sINFO& kItem) { return static_cast<uint32_t>(kItem.nSkillCode); }

// --- skill record and its apply entries ---
// The family an equipment skill suits (17: every family).
inline int32_t TargetFamily(const CsSkillMng::sINFO& kSkill) { return kSkill.nCol37; }
inline int32_t Target(const CsSkillMng::sAPPLY& kApply) { return kApply.nType; }
inline int32_t BaseValue(const CsSkillMng::sAPPLY& kApply) { return kApply.nValue; }
inline int32_t Operation(const CsSkillMng::sAPPLY& kApply) { return kApply.nSubType; }
inline int32_t Increase(const CsSkillMng::sAPPLY& kApply) { return static_cast<int16_t>(kApply.nCol12); }

} // namespace GameFormula::Records
