#pragma once
// Which fields of the table records and item slots the HUD windows read. The records keep the names of
// the workbook columns that fill them; the meanings the windows give those columns are named here, in
// one place (the formulas' own meanings are in shell/formula/FormulaRecords.h and are reused, not
// repeated).

#include "client/shell/formula/FormulaRecords.h"
#include "client/table/CsAchieveMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsEventTableMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsZavoViruziMng_records.h"
#include "client/table/cItemData.h"
#include "client/world/playerdata/ItemUseFields.h"

#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>

namespace HudRecords {

// A fixed wide field as a string, cut at its end when it holds no terminator.
template <size_t N> std::wstring FieldText(const wchar_t (&szField)[N])
{
    return std::wstring(szField, wcsnlen(szField, N));
}

// --- item record ---
inline uint16_t Grade(const CsItemMng::sINFO& kItem) { return kItem.GetGrade(); }
// The item's kind as the tooltips name it (the record's type / 100) and its sub-kind.
inline int32_t ItemType(const CsItemMng::sINFO& kItem) { return kItem.nClass; }
inline int32_t ItemSubType(const CsItemMng::sINFO& kItem) { return kItem.nSubClass; }
// The type line's text (column 14/15).
inline std::wstring TypeName(const CsItemMng::sINFO& kItem) { return FieldText(kItem.szSecondName); }
// Which effect-text builder describes the item (0-3; column 19).
inline int32_t EffectTextMode(const CsItemMng::sINFO& kItem) { return kItem.nCol19; }
// 0 always usable, 1 not in battle, 2 only in battle.
inline int32_t UseRestriction(const CsItemMng::sINFO& kItem) { return ItemUse::BattleRule(kItem); }
inline int32_t CooldownGroup(const CsItemMng::sINFO& kItem) { return kItem.nTimeGroup; }
inline int32_t StackLimit(const CsItemMng::sINFO& kItem) { return kItem.nMaxStack; }
// Whom a consumable serves: 0 and 1 both, 2 the partner, 3 the tamer (the item use's user kind).
inline int32_t UseTarget(const CsItemMng::sINFO& kItem) { return ItemUse::UserKind(kItem); }
// The level of the item's skill (column 36).
inline int32_t OptionLevel(const CsItemMng::sINFO& kItem) { return kItem.nCol36; }
// What scanning an egg costs (column 38) and the item's price: sale, withdrawal and money value
// (column 39).
inline int32_t ScanCost(const CsItemMng::sINFO& kItem) { return kItem.nCol38; }
// An element item's value (the same column): half of it the element check and attach cost, one and a
// half times it the detach cost.
inline int32_t ElementValue(const CsItemMng::sINFO& kItem) { return ScanCost(kItem); }
inline uint32_t Price(const CsItemMng::sINFO& kItem) { return static_cast<uint32_t>(ItemUse::MoneyValue(kItem)); }
inline uint8_t MinRate(const CsItemMng::sINFO& kItem) { return kItem.nRateMin; }
inline uint8_t MaxRate(const CsItemMng::sINFO& kItem) { return kItem.nRateMax; }
// How many sockets the item offers (column 8).
inline int32_t SocketCount(const CsItemMng::sINFO& kItem) { return kItem.nCol8; }
// 0 none, 1 binds on use, 2 binds on acquisition (column 46).
inline int32_t BindKind(const CsItemMng::sINFO& kItem) { return kItem.nBindKind; }
inline int32_t SkillSlotCount(const CsItemMng::sINFO& kItem) { return kItem.nSecondGroupCount; }
inline int32_t ChipSlotCount(const CsItemMng::sINFO& kItem) { return kItem.nChipSlotCount; }
// The quest that must be completed first; 0 none.
inline uint32_t RequiredQuest(const CsItemMng::sINFO& kItem) { return static_cast<uint32_t>(ItemUse::RequiredQuest(kItem)); }
inline int32_t TimeKind(const CsItemMng::sINFO& kItem) { return kItem.nTimeKind; }
inline int32_t UsageMinutes(const CsItemMng::sINFO& kItem) { return kItem.nUsePeriodMinutes; }
// 0 none, 1 restricted.
inline int32_t AcquisitionRestriction(const CsItemMng::sINFO& kItem) { return ItemUse::PartnerRestriction(kItem); }
// 1: the item's period starts with its first use.
inline int32_t TimeStartMode(const CsItemMng::sINFO& kItem) { return kItem.nStartsOnFirstUse; }

// --- skill record ---
// Set: the skill's effects are not described (column 52).
inline bool HidesEffects(const CsSkillMng::sINFO& kSkill) { return kSkill.nCol52 != 0; }
// The extra argument of an effect's name (the element a type-43 effect concerns; column 11+8i).
inline int32_t NameParameter(const CsSkillMng::sAPPLY& kApply) { return kApply.nCol11; }

// The skill tooltips' fields, read in the order and at the widths the record keeps them: after the kind
// (column 30) and the icon (column 31), the points needed to learn (35), the highest level (37), the
// natural element code 16-26 (39), the HP or SP cost (41) and the DS cost (42); after the cooldown, the
// level that learns it (70) and the memory chips it needs (61: needed, 71: how many). The partner status
// window reads the same fields: the points one more level costs, the highest level, the partner level that
// learns it and the memory skill (one learned with chips).
inline int32_t SkillPoints(const CsSkillMng::sINFO& kSkill) { return kSkill.nCol35; }
inline int32_t MaxLevel(const CsSkillMng::sINFO& kSkill) { return kSkill.nCol37; }
inline int32_t NatureCode(const CsSkillMng::sINFO& kSkill) { return kSkill.nCol39; }
inline int32_t HpCost(const CsSkillMng::sINFO& kSkill) { return kSkill.nUseRequire1; }
inline int32_t DsCost(const CsSkillMng::sINFO& kSkill) { return kSkill.nUseRequire2; }
inline int32_t LearnLevel(const CsSkillMng::sINFO& kSkill) { return kSkill.nRequiredValue; }
inline bool NeedsMemoryChips(const CsSkillMng::sINFO& kSkill) { return kSkill.nItemRequire != 0; }
inline int32_t MemoryChipCount(const CsSkillMng::sINFO& kSkill) { return kSkill.nItemCount; }
// An effect's chance in hundredths of a percent (column 9+8i) and the stat it concerns (column 32+i).
inline int32_t Chance(const CsSkillMng::sAPPLY& kApply) { return kApply.nCol9; }
inline int32_t StatCode(const CsSkillMng::sAPPLY& kApply) { return kApply.nCol32; }

// --- achievement record: the title it grants and the buff that comes with it ---
inline std::wstring AchieveTitle(const CsAchieveMng::sINFO& kAchieve) { return FieldText(kAchieve.szText3); }
inline uint32_t AchieveBuff(const CsAchieveMng::sINFO& kAchieve) { return static_cast<uint32_t>(kAchieve.nCol22); }
// Its name and description, the points it gives (column 10, 16 bits), whether it is listed while still
// open (column 11), its main and sub category (columns 12 and 14, counted from 1) and its condition type
// (the quest value: the first completion condition's type).
inline std::wstring AchieveName(const CsAchieveMng::sINFO& kAchieve) { return FieldText(kAchieve.szName); }
inline std::wstring AchieveDescription(const CsAchieveMng::sINFO& kAchieve) { return FieldText(kAchieve.szDesc); }
inline int32_t AchievePoints(const CsAchieveMng::sINFO& kAchieve) { return static_cast<uint16_t>(kAchieve.nCol10); }
inline bool IsShownOpen(const CsAchieveMng::sINFO& kAchieve) { return kAchieve.nCol11Flag != 0; }
inline int32_t AchieveMainCategory(const CsAchieveMng::sINFO& kAchieve) { return kAchieve.nCol12; }
inline int32_t AchieveSubCategory(const CsAchieveMng::sINFO& kAchieve) { return kAchieve.nCol14; }
inline int32_t AchieveConditionType(const CsAchieveMng::sINFO& kAchieve) { return kAchieve.nQuestValue; }

// --- creature table ---
// The deck-effect record of an effect kind is the book element of that id: its icon number (column 3).
inline int32_t EffectIcon(const CsPelkoMng::sELEMENT& kEffect) { return kEffect.nCol3; }
// The two alternative materials of riding: an item category code and a count each.
constexpr int kRideMaterials = 2;
inline int32_t RideMaterialCode(const CsPelkoMng::sRIDE& kRide, int i) { return kRide.aCol13[i].nFirst; }
inline int32_t RideMaterialCount(const CsPelkoMng::sRIDE& kRide, int i) { return kRide.aCol13[i].nSecond; }

// --- evolution slot record: the 16-bit columns after the evolution kind, in the record's order ---
inline uint16_t SlotNumber(const CsEvolutionMng::sEVO_SLOT& kSlot) { return static_cast<uint16_t>(kSlot.nSlotNumber); }
inline int32_t OpenQualification(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.nCol38; }
inline int32_t OpenLevel(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.GetRequiredLevel(); }
inline uint32_t OpenQuest(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.GetJointPartnerId(); }
// The quest that holds the slot while it is in progress (the tree's blocking quest).
inline uint32_t ItemQuest(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.nCol39; }
// The item category (type x 100 + sub type) the slot asks for, and how many.
inline int32_t RequiredItemCode(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.nCol41; }
inline int32_t RequiredItemCount(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.nCol42; }
inline uint32_t ConsumedItem(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.GetConsumedItemId(); }
inline int32_t ConsumedCount(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.GetConsumedItemCount(); }
inline int32_t Intimacy(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.nCol46; }
inline int32_t FusionChipType(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.GetFusionChipType(); }
inline int32_t FusionChipCount(const CsEvolutionMng::sEVO_SLOT& kSlot) { return kSlot.GetFusionChipCount(); }

// --- seal record: per grade the cards it needs and the bonus it gives (stat kind and value) ---
inline int32_t SealNeeded(const CsZavoViruziMng::sMASTER_SEAL& kSeal, int g) { return kSeal.aGrade[g].nSealCount; }
inline int32_t SealStatKind(const CsZavoViruziMng::sMASTER_SEAL& kSeal, int g) { return kSeal.aGrade[g].nValue1; }
inline int32_t SealStatValue(const CsZavoViruziMng::sMASTER_SEAL& kSeal, int g) { return kSeal.aGrade[g].nValue2; }

// --- accessory side tables ---
// How many options form the first group of the accessory's option table (column 1).
inline int32_t GroupSize(const CsItemMng::sACCESSORY_OPTION& kOption) { return kOption.nCol1; }
// 1 power, 2 renewal count, 3 option change, 4 value change (column 1).
inline int32_t EnchantKind(const CsItemMng::sACCESSORY_ENCHANT& kEnchant) { return kEnchant.nCol1; }
// The amount a stone of that kind adds (column 4, the record's second value).
inline int32_t StoneValue(const CsItemMng::sACCESSORY_ENCHANT& kEnchant) { return kEnchant.nCol4; }
// The most renewals (an accessory's second rating) the accessory may reach: the accessory's option record's
// first value (column 1, the one GroupSize reads).
inline int32_t RenewalMaximum(const CsItemMng::sACCESSORY_OPTION& kOption) { return kOption.nCol1; }

// --- item slot ---
constexpr int kSocketCount = 3;
// The rate byte of socket i (0-2): the bytes after the three socket ids.
inline uint8_t SocketRate(const cItemData& kSlot, int i) { return kSlot.m_aBytes14[i]; }
inline bool IsIdentified(const cItemData& kSlot) { return kSlot.m_nRate != 0; }

// --- egg record of the tactics table: per hatching stage a material category and a count ---
constexpr int kEggStages = 2;
inline int32_t StageCategory(const CsTacticsMng::sOVREL_EVO& kEgg, int nStage)
{
    return nStage == 0 ? kEgg.nValue1 : kEgg.nValue2;
}
inline int32_t StageCount(const CsTacticsMng::sOVREL_EVO& kEgg, int nStage)
{
    return nStage == 0 ? kEgg.nCount1 : kEgg.nCount2;
}
// The level below which the stage's data may be inserted (0: the egg has no such stage) and the level
// from which an insertion asks first (0: never; stage 0's is also the least level for the chance game):
// the two byte pairs after the counts.
inline int32_t StageMaxLevel(const CsTacticsMng::sOVREL_EVO& kEgg, int nStage)
{
    return nStage == 0 ? kEgg.nSlotValue1 : kEgg.nSlotValue2;
}
inline int32_t StageConfirmLevel(const CsTacticsMng::sOVREL_EVO& kEgg, int nStage)
{
    return nStage == 0 ? kEgg.nSlotLimit1 : kEgg.nSlotLimit2;
}

// --- NPC record ---
// The NPC finder lists an NPC only with the flag of value 2.
inline bool IsListedInFinder(const CsNpcMng::sNPC_RECORD& kNpc) { return (kNpc.nFlags & 2) != 0; }
// The NPC's kind, which chooses the finder's mark.
inline int32_t NpcType(const CsNpcMng::sNPC_RECORD& kNpc) { return kNpc.nType; }

// --- map list record ---
// The name the move questions show for a map.
inline const wchar_t* MapName(const CsMapListMng::sMAP& kMap) { return kMap.szName; }

// --- event table ---
// The capsule cell of a capsule item's second type: 12 -> 1, 13 -> 2, 14 -> 3, any other -> 0.
inline int CapsuleCell(int nSecondType)
{
    return nSecondType >= 12 && nSecondType <= 14 ? nSecondType - 11 : 0;
}

// A daily stage's play time in minutes (the "Event_Daily" sheet's minutes column).
inline int32_t DailyStageMinutes(const CsEventTableMng::sEVENT& kStage) { return kStage.nValue; }
// The reward counts of the event records are unsigned 16-bit numbers.
inline uint16_t RewardCount(int16_t nStored) { return static_cast<uint16_t>(nStored); }

// A stored date as it is shown: the year from 1900 and the month from 0.
inline int ShownYear(const CsEventTableMng::sDATE_TIME& kDate) { return kDate.nYear + 1900; }
inline int ShownMonth(const CsEventTableMng::sDATE_TIME& kDate) { return kDate.nMonth + 1; }

// The quiz's start ("year-month-day hour:minute:second", the table's date form) in the seconds the game
// server counts (local time counted as UTC); -1 when the text is not such a date.
int64_t QuizStartSeconds(const CsEventTableMng::sEXAM_TIME& kTime);

// --- data exchange row (the creature table's "Data_Exchange" sheet): by the order and widths of the
// row: its id (column 0), the trade type its group is (column 1), the item it costs (column 2), a text
// nobody reads (column 3), its 1-based order among the type's rows (column 4), the count required
// (column 5) ---
inline int32_t ExchangeTradeType(const CsPelkoMng::sDATA_EXCHANGE& kRow) { return kRow.nGroupId; }
inline int32_t ExchangeItem(const CsPelkoMng::sDATA_EXCHANGE& kRow) { return kRow.nCol2; }
inline int16_t ExchangeOrder(const CsPelkoMng::sDATA_EXCHANGE& kRow) { return kRow.nCol4; }
inline int16_t ExchangeCount(const CsPelkoMng::sDATA_EXCHANGE& kRow) { return kRow.nCol5; }

// --- guild level setting ---
inline int32_t RequiredFame(const CsBaseMng::sGUILD& kGuild) { return kGuild.nCol2; }
inline int32_t RequiredItem(const CsBaseMng::sGUILD& kGuild, int i) { return i == 0 ? kGuild.nCol3 : kGuild.nCol6; }
inline int32_t RequiredItemCount(const CsBaseMng::sGUILD& kGuild, int i) { return i == 0 ? kGuild.nCol5 : kGuild.nCol8; }
inline int32_t RequiredMasterLevel(const CsBaseMng::sGUILD& kGuild) { return kGuild.nCol12; }
inline int32_t RequiredMemberCount(const CsBaseMng::sGUILD& kGuild) { return kGuild.nCol13; }

} // namespace HudRecords
