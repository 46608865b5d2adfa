#pragma once
// The mouse states of the icon slots of the status windows, one rule for every tab of the tamer and the
// partner status windows. A slot's state is what the icon renderer masks it with: 0 none, 1 fixed (the
// rule never changes it), 2 hovered (also the one-frame flash after a click), 3 left pressed, 4 right
// pressed. The cursor's button states are CCursor's (1 left down, 2 left up, 3 left held, 4 right down,
// 5 right up, 6 right held, anything else no button).
//
// The tab runs its drag-out (a pressed slot left with the button held) before the rule: the rule only
// moves the states.

#include "client/ui/sSLOT_RECT.h"

#include <span>

// How a tab departs from the rule.
struct sSLOT_RULE
{
    bool bIdleHover = true;     // with no button the first hovered slot becomes 2 (else no state changes)
    bool bReleaseIsIdle = false;  // left and right release count as no button
};

namespace SlotMouseState {

enum eSTATE : int { NONE = 0, FIXED = 1, HOVER = 2, LEFT_PRESSED = 3, RIGHT_PRESSED = 4 };

// The rule over the slots for the cursor's state at a point in window coordinates. True when, with no
// button, a slot is hovered (the tab then counts the mouse as taken).
bool Apply(int nCursorState, CsPoint kPoint, std::span<sSLOT_RECT* const> kSlots, const sSLOT_RULE& kRule = {});

// The new state of one slot; bFirstHover tells whether an earlier slot of the pass took the hover of an
// idle mouse (and is set when this one does).
int Next(int nCursorState, bool bInside, int nPrevious, bool& bFirstHover, const sSLOT_RULE& kRule = {});

} // namespace SlotMouseState
