#pragma once
// What the character windows read out of records whose fields carry no name of their own: the tamer stat
// block's status values, the item record's kind, a skill list entry's delete mark, a partner skill's
// levels and cost, a stored partner's model and the player's quest progress. One place, so a reading is
// written once.

#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng_records.h"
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

// --- a partner skill's record ---
// The partner level from which the skill can be used (column 41, the use check's level).
inline int32_t SkillLearnLevel(const CsSkillMng::sINFO& kSkill) { return kSkill.nUseRequire1; }
// The skill points one more level costs (column 42, the use check's points).
inline int32_t SkillPointCost(const CsSkillMng::sINFO& kSkill) { return kSkill.nUseRequire2; }
// The highest level and the memory-skill mark: the two 16-bit columns after the cost (43 and 44).
inline int32_t SkillMaxLevel(const CsSkillMng::sINFO& kSkill) { return kSkill.nCol43; }
inline bool IsMemorySkill(const CsSkillMng::sINFO& kSkill) { return kSkill.nCol44 != 0; }

// A stored partner's model (its creature), 0 for an empty record.
inline uint32_t PartnerModel(const sCHAR_INFO& kRecord) { return kRecord.kType.GetTypeID(); }

} // namespace CharacterRecords

// The quests in progress: the non-zero ids among the twenty active entries (four groups of five) of the
// progress record. Callers compare it with 20 to tell whether another quest can be taken.
int CountActiveQuests(const nQuest::cInfo& kProgress);
