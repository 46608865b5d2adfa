#pragma once
// The rows of the talk window: an icon of the talk menu sheet, a 10-pixel gap and the caption, carrying
// the row's action and parameter (and for portal rows the portal id and kind), and the icons of quest
// rows by quest kind.

#include "client/ui/cText.h"
#include "engine/main/math/NiColor.h"

#include <climits>

class cString;

namespace TalkRows {

constexpr int kIconKind = 101;  // the talk menu icon sheet
constexpr int kIconSize = 22;
constexpr int kIconGap = 10;
constexpr int kNoIcon = -1;
constexpr int kCaptionPointSize = 13;
constexpr int kLastQuestGap = 16;  // the last quest row is this much taller, before the service rows

constexpr NiColor kBlack{ 0.0f, 0.0f, 0.0f };
constexpr NiColor kUnmetRed{ 0.98f, 0.1f, 0.1f };    // an accept-on-completion quest not met; no capsule coin
constexpr NiColor kRefusedRed{ 1.0f, 0.1f, 0.1f };   // a closed portal
constexpr NiColor kPureRed{ 1.0f, 0.0f, 0.0f };      // guild founding without its item
constexpr NiColor kCoinGrey{ 0.2f, 0.2f, 0.2f };     // the capsule machine with a coin

// The engine's first font, 13 points, in the colour.
cText::sTEXTINFO CaptionInfo(const NiColor& kColour);
// The icons of a quest row by quest kind: handing in, taking; kNoIcon for kind 5 and unknown kinds.
int CompleteIcon(int nQuestKind);
int AcceptIcon(int nQuestKind);
// A new row: the icon (none for kNoIcon), the gap and the caption, with its values.
cString* MakeRow(int nIcon, const wchar_t* szCaption, const cText::sTEXTINFO& kInfo, int nAction, int nParameter,
                 int nPortalID = INT_MAX, int nPortalKind = INT_MAX);

} // namespace TalkRows
