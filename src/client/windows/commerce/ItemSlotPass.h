#pragma once
// The slot pass of the item windows (bags, warehouse): what one frame of the mouse does to the state
// words of a window's item slots, taken in order as one sequence. A press (primary or secondary button
// down) marks the slot under the point pressed (3 primary, 4 secondary) and resets every other; while
// the button stays held the pressed slot keeps its state; with no button the hover (2) follows the
// point. A held slot (1, its icon on the cursor) keeps its state throughout, and once a slot is hit
// every later slot is reset.

#include "client/ui/UITypes.h"
#include "client/ui/sSLOT_RECT.h"

#include <span>


namespace ItemSlotPass {

constexpr int32_t kPrimaryPressed = 3;
constexpr int32_t kSecondaryPressed = 4;

// The slots' states for the cursor's button state at a window point; true when a slot was hit.
bool Update(std::span<sSLOT_RECT* const> kSlots, CsPoint kPoint, int nButtonState);
// State 0, except a held slot.
void Reset(sSLOT_RECT& kSlot);

} // namespace ItemSlotPass
