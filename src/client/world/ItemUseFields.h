#pragma once
// What the item use reads of an item record, by meaning, in one place. The record keeps the names of the
// workbook columns that fill it; each meaning reads the column that holds it in the item file (the
// fields come in the file in the order and at the widths the item use and the item tooltip list them,
// which the tooltip reads from here too). The use sound and the effect value and code have no column of
// their own: they read as "nothing" (0) until one is named, so an item never gets what the file did not
// give it.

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

// --- meanings without a column in the item file's layout ---
inline uint8_t UseSound(const CsItemMng::sINFO&) { return 0; }
inline int32_t EffectValue(const CsItemMng::sINFO&) { return 0; }
inline int32_t EffectCode(const CsItemMng::sINFO&) { return 0; }

} // namespace ItemUse
