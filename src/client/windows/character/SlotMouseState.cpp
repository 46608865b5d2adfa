/*
 * Turns the cursor's button state and position into a new state for each slot, in one pass per
 * call. Apply walks the slots in order and Next decides each from its previous state. The flag
 * they share gives the idle hover to the first slot under the point, so overlapping slots never
 * light up together.
 */
#include "client/windows/character/SlotMouseState.h"

#include "client/ui/CCursor.h"

namespace SlotMouseState {

int Next(int nCursorState, bool bInside, int nPrevious, bool& bFirstHover, const sSLOT_RULE& kRule)
{
    if (nPrevious == FIXED)
        return FIXED;
    // Done before the switch, so a release takes the default branch and can hover at once instead
    // of giving NONE.
    if (kRule.bReleaseIsIdle && (nCursorState == CCursor::PRIMARY_UP || nCursorState == CCursor::SECONDARY_UP))
        nCursorState = CCursor::NONE;
    switch (nCursorState) {
    case CCursor::PRIMARY_DOWN:
        return bInside ? LEFT_PRESSED : NONE;
    case CCursor::SECONDARY_DOWN:
        return bInside ? RIGHT_PRESSED : NONE;
    case CCursor::PRIMARY_UP:
    case CCursor::SECONDARY_UP:
        return NONE;
    case CCursor::PRIMARY_HELD:
        // A press outlasts leaving the slot while the button is held; a slot not pressed before
        // only hovers.
        if (nPrevious == LEFT_PRESSED)
            return LEFT_PRESSED;
        return bInside ? HOVER : NONE;
    case CCursor::SECONDARY_HELD:
        if (nPrevious == RIGHT_PRESSED)
            return RIGHT_PRESSED;
        return bInside ? HOVER : NONE;
    default:
        if (!kRule.bIdleHover)
            return nPrevious;
        if (bInside && !bFirstHover) {
            bFirstHover = true;
            return HOVER;
        }
        return NONE;
    }
}

bool Apply(int nCursorState, CsPoint kPoint, std::span<sSLOT_RECT* const> kSlots, const sSLOT_RULE& kRule)
{
    bool bFirstHover = false;
    for (sSLOT_RECT* pSlot : kSlots) {
        if (pSlot != nullptr)
            pSlot->nState = Next(nCursorState, pSlot->PtInRect(kPoint.x, kPoint.y), pSlot->nState, bFirstHover, kRule);
    }
    return bFirstHover;
}

} // namespace SlotMouseState
