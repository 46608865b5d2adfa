#pragma once
// What the character windows read out of records whose fields carry no name of their own: the tamer stat
// block's status values, the partner's stats, the element tab's layout records, the item record's kind, a
// skill list entry's delete mark, a stored partner's model, the player's quest progress and the creature
// table's deck sheets (a skill record's meanings are the tooltips', hud/HudRecords.h). One place, so a
// reading is written once.

#include "client/object/CsC_ModelTable.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsTamerMng.h"
#include "client/ui/UITypes.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/quest/nQuest.h"
#include "client/world/playerdata/sCHAR_INFO.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace CharacterRecords {

// The tamer's attack and defence: the first and second of the four status values the start data
// fills (values 4 and 3 of the character record).
inline int32_t TamerAttack(const CTamerUser::sUSER_STAT& kStat) { return kStat.m_anStatus[0]; }
inline int32_t TamerDefence(const CTamerUser::sUSER_STAT& kStat) { return kStat.m_anStatus[1]; }

// The partner's friendship: the last value of its stat block (value 18 of the character record).
inline int32_t PartnerFriendship(const CPelkoUser::sUSER_STAT& kStat) { return kStat.GetLastValue(); }

// The partner's stats among the six further values of its stat block (filled from the character record's
// values 7, 4, 3, 10, 9 and 14): block, attack, defence, critical, evasion and hit rate. Block is the one
// value the record's layout leaves unnamed besides the range and the last value.
inline int32_t PartnerBlock(const CPelkoUser::sUSER_STAT& kStat) { return kStat.GetValue(0); }
inline int32_t PartnerAttack(const CPelkoUser::sUSER_STAT& kStat) { return kStat.GetValue(1); }
inline int32_t PartnerDefence(const CPelkoUser::sUSER_STAT& kStat) { return kStat.GetValue(2); }
inline int32_t PartnerCritical(const CPelkoUser::sUSER_STAT& kStat) { return kStat.GetValue(3); }
inline int32_t PartnerEvasion(const CPelkoUser::sUSER_STAT& kStat) { return kStat.GetValue(4); }
inline int32_t PartnerHitRate(const CPelkoUser::sUSER_STAT& kStat) { return kStat.GetValue(5); }

// The element tab's layout records (the attribute types 1-5 and the natural-element types 16-26 of
// "New_Element.bin"), in column order: the icon texture's path (column 2), the slot's place (columns 3
// and 4), the gauge's place (columns 5 and 6) and, for a natural element, its turn in degrees (column 7).
template <class T> std::string LayoutIcon(const T& kType)
{
    return std::string(kType.szName, strnlen(kType.szName, sizeof(kType.szName)));
}
template <class T> CsPoint LayoutSlot(const T& kType) { return {kType.nCol3, kType.nCol4}; }
template <class T> CsPoint LayoutGauge(const T& kType) { return {kType.nCol5, kType.nCol6}; }
inline float LayoutDegrees(const CsPelkoMng::sNATURE_TYPE& kType) { return kType.fCol7; }

// The item kind the equipment and chip slots test: the item type's class (type / 100).
inline int32_t ItemKind(const CsItemMng::sINFO& kItem) { return kItem.nClass; }

// A tamer skill the player may delete carries the server's non-zero value (the skills given with an
// item); the basic actions and the learned skills carry none.
inline bool IsDeletableSkill(const cSkillList::sSKILL& kSkill) { return kSkill.nExtra != 0; }

// A stored partner's model (its creature), 0 for an empty record.
inline uint32_t PartnerModel(const sCHAR_INFO& kRecord) { return kRecord.kType.GetTypeID(); }

// An achievement's condition values: the first completion condition of the quest of the same id carries
// the condition type (b, which the achievement table copies), the target and, right after the target in
// the quest file's entry, the second target (d).
inline int32_t AchieveTarget(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nTarget; }
inline int32_t AchieveSecondTarget(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nD; }
// A partner's evolution slot flag word: bit 0 opened, bit 3 the second mark the achievements count.
constexpr uint32_t kSlotOpened = 0x01;
constexpr uint32_t kSlotSecondMark = 0x08;

// A deck sheet's three conditions, each six values in column order: how the effect activates (1 always,
// 2 at once when triggered, 3 for a time), its trigger (1 normal attack, 2 skill attack), the effect kind,
// its percent value (the four 16-bit values), then the trigger chance in hundredths of a percent and the
// duration in seconds (the two 32-bit values).
inline uint16_t DeckActivation(const CsPelkoMng::sBOOK_DECK& kDeck, int i) { return kDeck.aValue1[i]; }
inline uint16_t DeckTrigger(const CsPelkoMng::sBOOK_DECK& kDeck, int i) { return kDeck.aValue2[i]; }
inline uint16_t DeckEffectKind(const CsPelkoMng::sBOOK_DECK& kDeck, int i) { return kDeck.aValue3[i]; }
inline uint16_t DeckEffectValue(const CsPelkoMng::sBOOK_DECK& kDeck, int i) { return kDeck.aValue4[i]; }
inline int32_t DeckChance(const CsPelkoMng::sBOOK_DECK& kDeck, int i) { return kDeck.aValue5[i]; }
inline int32_t DeckDuration(const CsPelkoMng::sBOOK_DECK& kDeck, int i) { return kDeck.aValue6[i]; }

// A deck member of the composition sheet: its family (column 3), a second value (column 5) and the
// creature that fills the place (column 6).
inline int32_t MemberFamily(const CsPelkoMng::sCOMPOSITION& kMember) { return kMember.nCol3; }
inline int32_t MemberSecond(const CsPelkoMng::sCOMPOSITION& kMember) { return kMember.nCol5; }
inline int32_t MemberCreature(const CsPelkoMng::sCOMPOSITION& kMember) { return kMember.nCol6; }

// The experience an incubation item gives, in percent (column 36, between the item use's confirmation
// kind and the scan fee).
inline int32_t IncubationExpRate(const CsItemMng::sINFO& kItem) { return kItem.nCol36; }

// A stored partner's hatch level is the byte after its size scale (offset 123) and its enchant level the
// 16-bit value before the scale (offset 117), one above the level shown.
inline int HatchLevel(const sCHAR_INFO& kRecord) { return kRecord.nByte123; }
inline int EnchantLevel(const sCHAR_INFO& kRecord) { return kRecord.nEnchantGrade; }

// The two size factors of a model record whose product, times a partner's size scale and 100, is its
// shown height in centimetres: the model's scale and its height.
inline float ModelHeightFactor(const CsC_ModelTable::sMODEL_INFO& kModel) { return kModel.fScale * kModel.fHeight; }

// The partner's enchant record: word 0 the total of the four enchant levels.
inline int32_t TotalLevel(const CPelko::sENCHANT_STAT& kEnchant) { return kEnchant.anWord[0]; }

// An enchant setting of the tactics table: after its range of target levels (both bounds included) come
// the money it costs, then for AT, BL, CT and EV (stat 0-3) the lower and the upper gain.
inline int32_t LeastLevel(const CsTacticsMng::sSTRENGTHEN& kSetting) { return kSetting.nLow; }
inline int32_t GreatestLevel(const CsTacticsMng::sSTRENGTHEN& kSetting) { return kSetting.nHigh; }
inline int32_t MoneyCost(const CsTacticsMng::sSTRENGTHEN& kSetting) { return kSetting.aValue[0]; }
inline int32_t LowerGain(const CsTacticsMng::sSTRENGTHEN& kSetting, int nStat) { return kSetting.aValue[1 + 2 * nStat]; }
inline int32_t UpperGain(const CsTacticsMng::sSTRENGTHEN& kSetting, int nStat) { return kSetting.aValue[2 + 2 * nStat]; }

// A tamer's affiliation, shown under its name by the tamer change windows (the text right after the
// description, column 28).
inline const wchar_t* TamerAffiliation(const CsTamerMng::sTAMER& kTamer) { return kTamer.szText28; }

// The egg trade's readings of the item table. Its scan map is the rank map keyed by the item id: an item
// with a record there can be scanned, and the record's second word (the rank) is the bag room one scan
// needs (the fee of one scan and the sale price are the tooltips' HudRecords::ScanCost and Price). The
// sale restriction is the grade: 10 and 13 are not sold to the egg trader.
inline const CsItemMng::sRANK* ScanEntry(uint32_t nItemID)
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetRankMap(), nItemID) : nullptr;
}
inline int32_t ScanRoom(const CsItemMng::sRANK& kEntry) { return kEntry.nRank; }
inline uint16_t SaleRestriction(const CsItemMng::sINFO& kItem) { return kItem.GetGrade(); }

} // namespace CharacterRecords

// The quests in progress: the non-zero ids among the twenty active entries (four groups of five) of the
// progress record. Callers compare it with 20 to tell whether another quest can be taken.
int CountActiveQuests(const nQuest::cInfo& kProgress);
