#pragma once
// The guild window's computed texts and choices, kept apart from the window so that each rule reads in
// one place: the header's levels and the contribution rank, the history sentences with their elapsed
// time, and which member menu the player gets for a member. Texts come back translated.

#include "client/windows/social/cCommunityContent.h"

#include <cstdint>
#include <string>

namespace guild_texts {

constexpr int32_t kFamePerLevel = 600000;
constexpr uint32_t kContributionPerRank = 800;
constexpr int32_t kLowestRank = 15;

// The fame level shown: fame / 600000 + 1.
int32_t FameLevel(int32_t nFame);
// 15 - contribution / 800, never below 1.
int32_t ContributionRank(uint32_t nContribution);
// "@<tc:095>( 경과 시간 : ... )@</tc>" for the seconds: under a minute, minutes, hours or days.
std::wstring ElapsedSuffix(uint32_t nSeconds);
// The sentence of a history entry followed by its elapsed suffix; empty for a kind without a sentence.
// The titles come from the model (a rank without a title reads empty, or a space in the rank-change
// sentence).
std::wstring HistoryLine(const cCommunityContent& kModel, const cCommunityContent::sGUILD_HISTORY& kEntry);

// The guild member menu's variant for the player's rank and the member's: 1 the master on ranks 2-5,
// 7 the sub-master on ranks 1 and 2, 6 the sub-master on ranks 3-5, 7 ranks 3-5 on anyone; 0 (no menu)
// for a player's rank outside 1-5 or a master clicking another master.
int MemberMenuVariant(uint32_t nPlayerRank, uint32_t nMemberRank);

} // namespace guild_texts
