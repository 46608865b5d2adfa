#pragma once
// What the character windows read out of records whose fields carry no name of their own: the tamer stat
// block's status values, the item record's kind, a skill list entry's delete mark, a stored partner's
// model, the player's quest progress and the creature table's deck sheets (a skill record's meanings are
// the tooltips', hud/HudRecords.h). One place, so a reading is written once.

#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTamerMng.h"
#include "client/world/CPelkoUser.h"
#include "client/world/CTamerUser.h"
#include "client/world/cSkillList.h"
#include "client/world/nQuest.h"
#include "client/world/sCHAR_INFO.h"

#include <cstdint>

namespace CharacterRecords {

// The tamer's attack and defence: the first and second of the four status values the start data
// fills (values 4 and 3 of the character record).
inline int32_t TamerAttack(const CTamerUser::sUSER_STAT& kStat) { return kStat.m_anStatus[0]; }
inline int32_t TamerDefence(const CTamerUser::sUSER_STAT& kStat) { return kStat.m_anStatus[1]; }

// The partner's friendship: the last value of its stat block (value 18 of the character record).
inline int32_t PartnerFriendship(const CPelkoUser::sUSER_STAT& kStat) { return kStat.GetLastValue(); }

// The item kind the equipment and chip slots test: the item type's class (type / 100).
inline int32_t ItemKind(const CsItemMng::sINFO& kItem) { return kItem.nClass; }

// A tamer skill the player may delete carries the server's non-zero value (the skills given with an
// item); the basic actions and the learned skills carry none.
inline bool IsDeletableSkill(const cSkillList::sSKILL& kSkill) { return kSkill.nExtra != 0; }

// A stored partner's model (its creature), 0 for an empty record.
inline uint32_t PartnerModel(const sCHAR_INFO& kRecord) { return kRecord.kType.GetTypeID(); }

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

// A tamer's affiliation, shown under its name by the tamer change windows (the text right after the
// description, column 28).
inline const wchar_t* TamerAffiliation(const CsTamerMng::sTAMER& kTamer) { return kTamer.szText28; }

} // namespace CharacterRecords

// The quests in progress: the non-zero ids among the twenty active entries (four groups of five) of the
// progress record. Callers compare it with 20 to tell whether another quest can be taken.
int CountActiveQuests(const nQuest::cInfo& kProgress);
