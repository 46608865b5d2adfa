#pragma once
// The quest record's fields under the names the quest data use. The quest table keeps generic names
// for columns whose meaning only the quest logic gives them; this is the one place that says which
// column is which.

#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"

#include <cstdint>

namespace nQuestField {

// Quests of type 7 tell the tutorial what happens to them (game events 340-345).
constexpr int32_t kTutorialType = 7;

// Giver kinds.
constexpr int32_t kGiverNpc = 0;
constexpr int32_t kGiverNone = 1;
// Turn-in kinds: at the giver, at the second NPC, nowhere in particular.
constexpr int32_t kTurnInGiver = 0;
constexpr int32_t kTurnInSecond = 1;
constexpr int32_t kTurnInAnywhere = 2;

inline int32_t Level(const CsQuestMng::sINFO& kQuest) { return static_cast<uint16_t>(kQuest.nValue3); }
// The byte of workbook column 8: a quest accepted and handed in at once, in the one dialogue. It is never
// meant to stay in progress, so one found in a slot at login is given up.
inline bool AcceptsOnCompletion(const CsQuestMng::sINFO& kQuest) { return kQuest.bFlag8; }
inline bool DropsAtLogin(const CsQuestMng::sINFO& kQuest) { return AcceptsOnCompletion(kQuest); }
// The speakers the NPC manager shows while the quest is taken and handed in (model ids; 0 or less none).
inline int32_t AcceptSpeaker(const CsQuestMng::sINFO& kQuest) { return kQuest.nValue4; }
inline int32_t CompletionSpeaker(const CsQuestMng::sINFO& kQuest) { return kQuest.nValue5; }
inline int32_t Type(const CsQuestMng::sINFO& kQuest) { return kQuest.nKind; }
inline int32_t TurnInKind(const CsQuestMng::sINFO& kQuest) { return kQuest.nTargetNpcChoice; }
inline int32_t SecondNpc(const CsQuestMng::sINFO& kQuest) { return kQuest.nSecondNpc; }
inline int32_t GiverKind(const CsQuestMng::sINFO& kQuest) { return kQuest.nValue11; }
inline int32_t GiverNpc(const CsQuestMng::sINFO& kQuest) { return kQuest.nFirstNpc; }
inline const wchar_t* Title(const CsQuestMng::sINFO& kQuest) { return kQuest.szTitle; }
// The quest windows' texts: the group a quest is listed under, the short content, the condition lines
// with their progress codes and the long description.
inline const wchar_t* GroupText(const CsQuestMng::sINFO& kQuest) { return kQuest.szTabTitle; }
inline const wchar_t* SimpleText(const CsQuestMng::sINFO& kQuest) { return kQuest.szShort; }
inline const wchar_t* HelperText(const CsQuestMng::sINFO& kQuest) { return kQuest.szHelper; }
inline const wchar_t* BodyText(const CsQuestMng::sINFO& kQuest) { return kQuest.szBody; }
inline const wchar_t* ProgressText(const CsQuestMng::sINFO& kQuest) { return kQuest.szProgress; }
inline const wchar_t* TalkText(const CsQuestMng::sINFO& kQuest) { return kQuest.szExpert; }
// The third and fourth trailing values: the scene played at completion and the event taken off the
// event scenes' waiting list when the quest is given up.
inline int32_t SceneID(const CsQuestMng::sINFO& kQuest) { return kQuest.aTrailing[2]; }
// The first two trailing values: the scenes played when the quest is accepted, in this order.
inline int32_t AcceptSceneID(const CsQuestMng::sINFO& kQuest, int n) { return kQuest.aTrailing[n]; }
inline int32_t EventID(const CsQuestMng::sINFO& kQuest) { return kQuest.aTrailing[3]; }

// Reward kinds: money (value = amount), experience (value), an item (value = item id, with a count),
// an evolution slot of the partner's evolution tree (value = the slot's evolution id).
constexpr int32_t kRewardMoney = 0;
constexpr int32_t kRewardExperience = 1;
constexpr int32_t kRewardItem = 2;
constexpr int32_t kRewardEvolutionSlot = 3;
inline int32_t RewardKind(const CsQuestMng::sREWARD& kReward) { return kReward.nKind; }
inline int32_t RewardValue(const CsQuestMng::sREWARD& kReward) { return kReward.nValue; }
inline int32_t RewardCount(const CsQuestMng::sREWARD& kReward) { return kReward.nCount; }

// A completion condition: a kind, its target, the count needed, the count reached and an extra value
// (an NPC id, a monster model id or a place, by kind).
inline int32_t Kind(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nA; }
inline int32_t Target(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nB; }
inline int32_t Needed(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nTarget; }
inline int32_t Extra(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nD; }
inline int32_t Reached(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nProgress; }
// A tutorial quest's condition of kind 2, tested by the client: its tutorial condition type (1 to 9) and
// three parameters.
constexpr int32_t kClientTestedKind = 2;
inline int32_t TutorialType(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nB; }
inline int32_t Parameter1(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nD; }
inline int32_t Parameter2(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nE; }
inline int32_t Parameter3(const CsQuestMng::sCONDITION& kCondition) { return kCondition.nF; }

} // namespace nQuestField
