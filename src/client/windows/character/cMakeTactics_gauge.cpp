// The incubator window's level gauge: the bar's top moves between the level tops (a rise is a move to
// a smaller top) and its colour fades toward a target, one frame at a time.
#include "client/windows/character/cMakeTactics.h"

#include "client/ui/cSprite.h"

#include <algorithm>

namespace {

// Both delays are counted down by the frame's delta time. Both speeds multiply the step, which is
// the whole distance of the move: at 7 the fall back lasts about 0.14 time units, at 1.2 the drop
// about 0.83.
constexpr float kFallBackDelay = 0.6f;
constexpr float kFallBackSpeed = 7.0f;
constexpr float kDropDelay = 1.6f;
constexpr float kDropSpeed = 1.2f;
constexpr float kRestColour[4] = {0.239f, 1.0f, 1.0f, 1.0f};
constexpr float kMoveColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kBrokenColour[4] = {0.7f, 0.0f, 0.0f, 1.0f};

// The top reached or passed the target top in the direction of the step.
bool Passed(float fTop, float fTargetTop, int32_t nStep)
{
    // A step of 0, when the level is already the highest, takes the second test and passes at once
    // because both tops are equal.
    return nStep < 0 ? fTop <= fTargetTop : fTop >= fTargetTop;
}

} // namespace

// A level outside the table takes the nearest end's top, so a caller need not check its range.
float cMakeTactics::sLEVEL_GAUGE::TopOf(int32_t nLevel)
{
    const int32_t nIndex = std::clamp<int32_t>(nLevel, 0, static_cast<int32_t>(kTops.size()) - 1);
    return static_cast<float>(kTops[static_cast<size_t>(nIndex)]);
}

// Sets the gauge without a move: state, level, target and both tops change together and the bar is
// placed at once. A fade under way is left to run on in Update.
void cMakeTactics::sLEVEL_GAUGE::Jump(int32_t nNewLevel)
{
    nState = IDLE;
    nLevel = nTarget = std::clamp<int32_t>(nNewLevel, 0, static_cast<int32_t>(kTops.size()) - 1);
    fTop = fTargetTop = TopOf(nLevel);
    PlaceBar();
}

// Starts the rise by one level that all three results share; the state passed in decides what
// Update does at the top.
void cMakeTactics::sLEVEL_GAUGE::Start(int32_t nNewState)
{
    nTarget = std::min<int32_t>(nLevel + 1, static_cast<int32_t>(kTops.size()) - 1);
    fTargetTop = TopOf(nTarget);
    // The step is the whole distance, so a rise takes one time unit whatever the gap between the
    // two levels. It is negative for a rise and positive for a fall, and Passed relies on that
    // sign.
    nStep = static_cast<int32_t>(fTargetTop - fTop);
    StartFade(kMoveColour[0], kMoveColour[1], kMoveColour[2], kMoveColour[3]);
    bMoving = 1;
    nState = nNewState;
}

void cMakeTactics::sLEVEL_GAUGE::StartFade(float r, float g, float b, float a)
{
    // The fade starts from the colour the bar really shows, so a new fade can take over from an
    // unfinished one without a jump.
    if (pBar != nullptr) {
        const NiColorRGBA& kColour = pBar->GetColor();
        afReadColour = {kColour.r, kColour.g, kColour.b, kColour.a};
    } else {
        afReadColour = afColour;
    }
    afTargetColour = {r, g, b, a};
    if (afReadColour == afTargetColour)
        return;
    afColour = afReadColour;
    for (size_t i = 0; i < afColourStep.size(); ++i)
        afColourStep[i] = afTargetColour[i] - afColour[i];
    // One channel that changes decides when the fade ends, since all of them arrive together.
    // Going from the rest to the move colour, red steps by 0.761 and is rising. If alpha alone
    // differs, blue is taken with a step of 0 and the fade ends in the next Update.
    if (afColourStep[0] != 0.0f)
        nChannel = 0;
    else if (afColourStep[1] == 0.0f)
        nChannel = 2;
    else
        nChannel = 1;
    bRising = afColourStep[static_cast<size_t>(nChannel)] > 0.0f ? 1 : 0;
    bFading = 1;
}

void cMakeTactics::sLEVEL_GAUGE::PlaceBar() const
{
    if (pBar == nullptr)
        return;
    const int nTop = static_cast<int>(fTop);
    // The foot stays at kBarY + kTops[0]: what the top gains, the height loses. At level 0 the
    // height is 0.
    pBar->SetPosSize(kBarX, kBarY + nTop, kBarWidth, kTops[0] - nTop);
}

// Returns true once the move is over and the colour has settled. The bar is placed before the
// step, so it shows the top reached by the call before.
bool cMakeTactics::sLEVEL_GAUGE::Update(float fDeltaTime)
{
    PlaceBar();
    if (bFading != 0) {
        for (size_t i = 0; i < afColour.size(); ++i)
            afColour[i] += afColourStep[i] * fDeltaTime;
        const size_t c = static_cast<size_t>(nChannel);
        const bool bReached = bRising != 0 ? afColour[c] >= afTargetColour[c] : afColour[c] <= afTargetColour[c];
        if (bReached) {
            // Takes the exact target, since the last step usually overshoots it.
            afColour = afTargetColour;
            bFading = 0;
        }
        if (pBar != nullptr)
            pBar->SetColorA(afColour[0], afColour[1], afColour[2], afColour[3]);
    }
    switch (nState) {
    case RISE:
    case RISE_FALL_BACK:
    case RISE_DROP:
        fTop += static_cast<float>(nStep) * fDeltaTime;
        if (!Passed(fTop, fTargetTop, nStep))
            break;
        nLevel = nTarget;
        if (nState == RISE) {
            fTop = fTargetTop;
            nState = IDLE;
            StartFade(kRestColour[0], kRestColour[1], kRestColour[2], kRestColour[3]);
        } else if (nState == RISE_FALL_BACK) {
            fDelay = kFallBackDelay;
            nTarget = std::max<int32_t>(nLevel - 1, 0);
            nState = FALLING;
            // The rise may have overshot, so the top is set to the level's own before the way back
            // is measured.
            fTop = TopOf(nLevel);
            fTargetTop = TopOf(nTarget);
            nStep = static_cast<int32_t>(fTargetTop - fTop);
            bMoving = 1;
            StartFade(kRestColour[0], kRestColour[1], kRestColour[2], kRestColour[3]);
        } else {
            fDelay = kDropDelay;
            nState = DROPPING;
            nTarget = 0;
            fTop = TopOf(nLevel);
            fTargetTop = static_cast<float>(kTops[0]);
            nStep = static_cast<int32_t>(fTargetTop - fTop);
            bMoving = 1;
            StartFade(kBrokenColour[0], kBrokenColour[1], kBrokenColour[2], kBrokenColour[3]);
        }
        break;
    case FALLING:
    case DROPPING:
        fDelay -= fDeltaTime;
        // The delay stays below zero once it has run out, so later frames go straight on to the
        // move.
        if (fDelay >= 0.0f)
            break;
        fTop += static_cast<float>(nStep) * fDeltaTime * (nState == FALLING ? kFallBackSpeed : kDropSpeed);
        if (!Passed(fTop, fTargetTop, nStep))
            break;
        if (nState == FALLING) {
            nLevel = nTarget;
            fTop = fTargetTop;
        } else {
            nLevel = nTarget = 0;
            fTop = static_cast<float>(kTops[0]);
        }
        nState = IDLE;
        break;
    default:
        break;
    }
    return nState == IDLE && bFading == 0;
}
