#pragma once
// What the item use reads of an item record, by meaning, in one place. The record keeps the names of the
// workbook columns that fill it; where the item file's layout names the column of a meaning, the meaning
// reads that field. The other meanings have no column in the layout yet: they read as their "nothing"
// value (no rule, the tamer as user, no money, no sound, no quest, no restriction) until one is named, so
// an item never gets a rule the file did not give it.

#include "client/shell/formula/FormulaRecords.h"
#include "client/table/CsItemMng_records.h"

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

// --- meanings without a column in the item file's layout ---
inline uint8_t BattleRule(const CsItemMng::sINFO&) { return 0; }
inline uint16_t UserKind(const CsItemMng::sINFO&) { return 0; }
inline int32_t MoneyValue(const CsItemMng::sINFO&) { return 0; }
inline uint8_t UseSound(const CsItemMng::sINFO&) { return 0; }
inline int32_t RequiredQuest(const CsItemMng::sINFO&) { return 0; }
inline bool UsableInPlayMode2(const CsItemMng::sINFO&) { return false; }
inline uint16_t PartnerRestriction(const CsItemMng::sINFO&) { return 0; }
inline int32_t EffectValue(const CsItemMng::sINFO&) { return 0; }
inline int32_t EffectCode(const CsItemMng::sINFO&) { return 0; }

} // namespace ItemUse
