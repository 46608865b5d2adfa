#pragma once
// What the HUD frames (main bar, portrait frames, buff rows, target window) share: the main tooltip and
// the pop-up menu when they exist, the player's characters and the few table values the frames read.
// Main thread only.

#include "client/ui/cProgressBar.h"

#include <cstdint>
#include <memory>

class CsC_AvObject;
class cTooltip;

namespace hud_frames {

// The main tooltip of the tooltip holder, or null without one.
cTooltip* MainTooltip();
// Opens the pop-up menu of the kind at the design point (nothing without the menu).
void OpenPopup(int x, int y, int nMinWidth, int nYOffset, int nKind, int nTarget);
// True in the play mode that refuses targeting and the frames' menus (2).
bool IsRefusingPlayMode();

// The object kinds of the world objects (their class ids): 11 own partner ... 16 NPC.
int KindOf(CsC_AvObject* pObject);
// The player's tamer and main partner; null without the character manager or them.
CsC_AvObject* PlayerTamer();
CsC_AvObject* PlayerPartner();

// Level, health (current, maximum, trailing), DS and experience of a character's stat block; level and
// the current values 2147483647 (unknown) without one.
struct sGAUGES
{
    int32_t nLevel = 2147483647;
    int32_t nHP = 2147483647;
    int32_t nMaxHP = 2147483647;
    int32_t nTrailingHP = 2147483647;
    int32_t nDS = 2147483647;
    int32_t nMaxDS = 2147483647;
    int64_t nExp = 0;
};
sGAUGES GaugesOf(CsC_AvObject* pObject);

// The experience a level needs: the base record's 64-bit value x 0.01 + 0.0001, truncated; 0 without a
// record. Tamers read group 1 of the tamer bases, partners group 1 of the partner bases (level at least 1).
int64_t NeededTamerExp(int32_t nLevel);
int64_t NeededPartnerExp(int32_t nLevel);
// The experience text: current / needed x 100 with "%.3f%%" (0 when nothing is needed).
void FormatExpPercent(wchar_t* szBuffer, size_t nSize, int64_t nExp, int64_t nNeeded);

// The level text: the level, or "?" when it is unknown (2147483647).
void FormatLevel(wchar_t* szBuffer, size_t nSize, int32_t nLevel);

} // namespace hud_frames

namespace hud_frames {

// Draws the character's large (or medium) portrait at the screen point and size (nothing without one).
void RenderPortrait(CsC_AvObject* pObject, int x, int y, int nWidth, int nHeight, bool bMedium = false);

} // namespace hud_frames

namespace hud_frames {

// The inventory slot of the first item of type 164, subtype 0 (the item the partner frame counts and
// that spares the mercenary slots the dead mask); -1 without one.
int32_t BattleTagSlot();
// The total count of those items.
uint32_t BattleTagCount();

} // namespace hud_frames

class cWindow;

namespace hud_frames {

// A one-image gauge (cut by its fill) at the parent-relative point.
std::unique_ptr<cProgressBar> MakeBar(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcTexture);
// The gauge's range 0..nMax and its value.
void SetBar(cProgressBar* pBar, int nMax, int nValue);
// The experience gauge: the 64-bit values in proportion.
void SetExpBar(cProgressBar* pBar, int64_t nExp, int64_t nNeeded);
// The experience tooltip (width 310, kind 9: current and needed) over the screen rectangle.
void ShowExpTooltip(int x, int y, int nWidth, int nHeight, int64_t nExp, int64_t nNeeded);

} // namespace hud_frames
