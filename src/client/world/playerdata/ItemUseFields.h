#pragma once
// What the item use reads of an item record, by meaning, in one place. The record keeps the names of the
// workbook columns that fill it; each meaning reads the column that holds it in the item file (the
// fields come in the file in the order and at the widths the item use and the item tooltip list them,
// which the tooltip reads from here too). The use sound has no byte of its own: the three between the
// skill code and the bind kind are the rate bounds and the base effect value; it reads as "nothing" (0)
// until one is named, so an item never plays what the file did not give it.

#include "client/shell/formula/FormulaRecords.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsSkillMng_records.h"

#include <cstdint>

namespace ItemUse {

// Battle rules: 1 not usable in battle, 2 usable only in battle.
constexpr uint8_t kRuleNotInBattle = 1;
constexpr uint8_t kRuleOnlyInBattle = 2;
// User kinds: 2 the partner; 0, 1 and 3 the tamer; any other nobody.
constexpr uint16_t kUserPartner = 2;

inline uint16_t Type(const CsItemMng::sINFO& kItem) { return kItem.nClass; }
inline uint16_t SubType(const CsItemMng::sINFO& kItem) { return kItem.nSubClass; }
inline uint16_t Grade(const CsItemMng::sINFO& kItem) { return kItem.GetGrade(); }
inline int32_t RequiredTamerLevel(const CsItemMng::sINFO& kItem) { return GameFormula::Records::RequiredTamerLevel(kItem); }
inline int32_t RequiredPartnerLevel(const CsItemMng::sINFO& kItem) { return GameFormula::Records::RequiredPelkoLevel(kItem); }
inline uint32_t SkillCode(const CsItemMng::sINFO& kItem) { return GameFormula::Records::SkillCode(kItem); }

// The item's own value (column 18, the 32-bit field after the sub type): the level a partner item asks
// about, the model a target item wants, the strength a buff item compares.
inline int32_t EffectValue(const CsItemMng::sINFO& kItem) { return kItem.nCol18; }
// The effect code is the whole item type (type × 100 + sub type, the 32-bit field after the effect
// value): a target item of type 186 reads 18600 for "by model" and 18601-18606 for "by class 1-6".
inline int32_t EffectCode(const CsItemMng::sINFO& kItem) { return kItem.nType; }
// 0 always usable, 1 not in battle, 2 only in battle (column 23).
inline uint8_t BattleRule(const CsItemMng::sINFO& kItem) { return kItem.nCol23; }
// Who uses the item: 2 the partner; 0, 1 and 3 the tamer (column 30; the tooltip's target line).
inline uint16_t UserKind(const CsItemMng::sINFO& kItem) { return kItem.nCol30; }
// The confirmation asked before an unused item's first use: 1 message 30176, 0 and 2 message 30177
// (column 31, right after the user kind).
inline uint8_t UseConfirmKind(const CsItemMng::sINFO& kItem) { return static_cast<uint8_t>(kItem.nCol31); }
// The sale price, withdrawal cost and money value (column 39).
inline int32_t MoneyValue(const CsItemMng::sINFO& kItem) { return kItem.nCol39; }
// The quest that must be completed first; 0 none (column 52).
inline int32_t RequiredQuest(const CsItemMng::sINFO& kItem) { return kItem.nCol52; }
// Set: usable in play mode 2 (column 58).
inline bool UsableInPlayMode2(const CsItemMng::sINFO& kItem) { return kItem.nCol58 != 0; }
// 0 none, 1 restricted (column 59; the tooltip's acquisition restriction).
inline uint16_t PartnerRestriction(const CsItemMng::sINFO& kItem) { return kItem.nCol59; }

// Binds a chip placed into the device (column 46, the byte after the socket counts: 1 binds when equipped).
inline uint8_t ChipBinding(const CsItemMng::sINFO& kItem) { return kItem.nBindKind; }

// --- meanings without a column in the item file's layout ---
inline uint8_t UseSound(const CsItemMng::sINFO&) { return 0; }

// --- other records the item use reads ---
// The effect kind an item's skill shows on its user (1 food, 2 recovery, 15 level-up look): the kind of
// the skill's first effect entry, the same field the buff look and the combat code read as "effect kind".
inline int32_t SkillEffectKind(const CsSkillMng::sINFO& kSkill) { return kSkill.aApply[0].nType; }
// The partner skill slot (1-3, for item types 67-69) a learned skill fills; 0 none. The skill record
// names no field for it, so no skill reads as slotted.
inline uint16_t SkillSlotKind(const CsSkillMng::sINFO&) { return 0; }
// A monster's class (1 normal up to the boss ranks): the 16-bit display class the target tooltips read
// (column 41).
inline uint16_t MonsterClass(const CsMonsterMng::sINFO& kMonster) { return kMonster.nGrade; }

} // namespace ItemUse
