#pragma once
// The player's partner comments on game situations: a talk-table line (or the player's own line for the
// partner's species, cResist's speech record) in a talk balloon over its head, with a voice clip. Every
// library reaches it through net::IGameWindows::ShowPelkoTalk, which the application answers with
// ShowPelkoTalk. Main thread only.
//
// A line may name things with tokens in square brackets: [QUEST], [NPC], [SKILL] and [PELKO] (compared
// without case) become the names of the ids the speech context holds.

#include "client/network/port/IGameWindows.h"

#include <cstddef>
#include <cstdint>

// Shows the partner's line for a situation (talk id). True when the line was shown, or when nothing is
// to be shown because the fast play mode or the partner-speech option is on; false for an unknown talk
// id, a failed chance roll (the player's line speaks in its chance out of ten) or a missing partner.
// A voice plays only once the previous voice had time to end (the client clock); the line shows anyway.
bool ShowPelkoTalk(int32_t nTalkID, const net::sPELKO_TALK_CONTEXT* pContext);

// Replaces the tokens of the line in place (nCapacity characters with the terminator) and returns it.
// Null or empty text, or a null context, leave it as it is. A token whose id is absent, or an unknown one,
// becomes its bare name; a "[" left open at the end keeps the rest without the bracket. Each replacement
// is cut at 127 characters and the result at 255 (and at the buffer's capacity).
wchar_t* ExpandPelkoTalkTokens(wchar_t* szText, size_t nCapacity, const net::sPELKO_TALK_CONTEXT* pContext);

namespace PelkoTalkSpeech {

constexpr int kLineLength = 256;           // the expanded line with its terminator
constexpr int kNameLength = 128;           // a replacement with its terminator
constexpr int kBalloonStyle = 2;           // the partner talk balloon
constexpr float kBalloonLife = 5.0f;       // seconds
constexpr uint32_t kDefaultVoiceMs = 2000; // a voice whose length is unknown
constexpr int kChanceScale = 10;           // chances are tenths

} // namespace PelkoTalkSpeech
