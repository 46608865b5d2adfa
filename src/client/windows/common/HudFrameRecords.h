#pragma once
// Which fields of the table records the HUD frames read. The records keep the names of the workbook
// columns that fill them; the meanings the frames give those columns are named here, in one place.

#include "client/table/CsBuffMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsSkillMng_records.h"

#include <cstdint>

namespace hud_frames::Records {

// --- buff record ---
// The icon id: below 2000 sheet 11, below 3000 sheet 12, below 4000 sheet 13, else 15; cell id mod 1000.
inline int32_t BuffIcon(const CsBuffMng::sBUFF_INFO& kBuff) { return kBuff.nCol5; }
// Column 8, the buff's time class, read two ways: any class but 0 lets the player cancel the buff (with a
// skill named), and the classes 300-399, 900, 901 and 999 show no time left in the tooltip.
inline bool IsCancellable(const CsBuffMng::sBUFF_INFO& kBuff) { return kBuff.nCol8 != 0; }
inline int32_t BuffTimeClass(const CsBuffMng::sBUFF_INFO& kBuff) { return kBuff.nCol8; }
inline int32_t BuffSkill(const CsBuffMng::sBUFF_INFO& kBuff) { return kBuff.GetSkillCode(); }

// --- skill record: the first effect entry's kind and value (a partner-health threshold in percent for
// the kinds that shade a buff icon) ---
inline int32_t ApplyKind(const CsSkillMng::sINFO& kSkill) { return kSkill.aApply[0].nType; }
inline int32_t ApplyThreshold(const CsSkillMng::sINFO& kSkill) { return kSkill.aApply[0].nValue; }

// --- monster record ---
// The rank (1 normal; C marks 2, 5, 7; B marks 3, 4, 6, 8) is the display class the tooltips read.
inline int32_t Rank(const CsMonsterMng::sINFO& kMonster) { return kMonster.nGrade; }
// The monster type (1 and 3 have a type icon).
inline int32_t MonsterType(const CsMonsterMng::sINFO& kMonster) { return kMonster.nCol13; }
inline const wchar_t* Title(const CsMonsterMng::sINFO& kMonster) { return kMonster.szSecondName; }

// --- creature record ---
inline int32_t Attribute(const CsPelkoMng::sINFO& kPelko) { return kPelko.nAttribute; }
inline int32_t Element(const CsPelkoMng::sINFO& kPelko, int i) { return kPelko.aNature[i]; }

} // namespace hud_frames::Records

namespace hud_frames::Records {

// --- deck effects: the creature table keeps no records of its own for them, so an effect's id stands
// for its icon (cell id mod 1000 of sheet 6) ---
inline int32_t DeckEffectIcon(int32_t nEffectId) { return nEffectId; }

} // namespace hud_frames::Records
