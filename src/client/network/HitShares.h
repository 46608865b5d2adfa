#pragma once
// The arithmetic that turns one combat result into timed hit parts: the damage split over an
// animation's hit events with the shell's random draws, the projectile's travel time and the turn of
// each part. The results must match the server's own staging to the unit, so the share is a 32-bit
// float and the part is taken in double and truncated (a share of 45 of 100 gives 44).

#include "client/shell/ShellGlobals.h"

#include <array>
#include <cstdint>
#include <vector>

namespace net::hit {

// Play mode 2 runs combat faster: attack projectiles at 770/1320, skill animations at 1.4 and skill
// projectiles at 1.1 times their table speeds.
inline bool IsFastPlay() { return g_nPlayMode == 2; }
inline float SkillSpeed() { return IsFastPlay() ? 1.4f : 1.0f; }
inline float ProjectileScale() { return IsFastPlay() ? 1.1f : 1.0f; }

using Parts = std::array<int32_t, 5>;

// A share window in percent: the draw is lo + (rand mod trunc(hi - lo)), or lo when it is narrower
// than 1.
struct sWINDOW
{
    float fLo = 0.0f;
    float fHi = 0.0f;
};

// How the windows run over the hit indexes: a normal attack gives index n-1 [45, 50) and the others
// [50/(n-1), 70/(n-1)); a skill gives every index above 0 [90/n, 110/n).
enum eSplit : int32_t { SPLIT_ATTACK, SPLIT_SKILL };
sWINDOW WindowOf(eSplit eKind, int32_t nIndex, int32_t nCount);

// The share of a window (one draw unless the window is narrower than 1).
float DrawShare(const sWINDOW& kWindow);
// The share's part of a full total, truncated toward zero and limited by what remains of it.
int32_t PartOf(float fShare, int32_t nTotal, int32_t nRemaining);

// Splits the five totals over nCount parts (indexes nCount-1 down to 0; index 0 takes what remains).
// Empty for a count below 1; one part for a count of 1, with no draw.
std::vector<Parts> SplitValues(eSplit eKind, const int32_t (&aTotals)[5], int32_t nCount);

// The projectile's travel time over a ground distance with a start speed and acceleration:
// (sqrt(v^2 + 2ad) - v) / a seconds.
float TravelTime(float fDistance, float fSpeed, float fAccel);
// The attack's start speed and acceleration: 700 and 1200, 770 and 1320 in the fast play mode.
float ProjectileSpeed(bool bFast);
float ProjectileAccel(bool bFast);

// The turn toward the target in the ground plane: acos(-y) of the normalised direction, negated when
// its x is above 0. A zero direction faces the x axis (half a turn from -y).
float BaseAngle(float fDX, float fDY);
// A random turn of (rand mod nRange - nRange/2) degrees, in radians.
float RandomTurn(int32_t nRange);

// The speed factor that plays a sequence within the shorter of the attack interval and its own
// length; 1 when either is not positive.
float SpeedToFit(float fSequence, float fInterval);

} // namespace net::hit
