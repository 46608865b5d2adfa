#pragma once
// The press and hover states of an item window's slots for one frame of the cursor, the rule every item
// window of this group shares (the bag, the warehouse, the PC-room bag). A slot's state: 0 normal, 1 held
// (its icon rides on the cursor; the pass never changes it), 2 pointer over it, 3 primary pressed on it,
// 4 secondary pressed on it.
//
//   primary or secondary pressed this frame: a held slot counts as hit; else the slot under the pointer
//                                            becomes 3 (4), the others 0;
//   primary (secondary) held:                the slot in 3 (4) keeps it, the others take the hover test;
//   anything else:                           the hover test (2 under the pointer, 0 elsewhere).
//
// Slots are taken in order; once a slot was hit, the later slots go back to 0 (held ones stay held).

#include "client/ui/UITypes.h"
#include "client/ui/sSLOT_RECT.h"

#include <span>

namespace ItemSlotPass {

constexpr int32_t kPrimaryPressed = 3;
constexpr int32_t kSecondaryPressed = 4;

// The rule over the slots for the cursor's button state at a point in window coordinates; whether a slot
// was hit. The second form takes slots that lie in several arrays.
bool Update(std::span<sSLOT_RECT> kSlots, CsPoint kPoint, int nButtonState);
bool Update(std::span<sSLOT_RECT* const> kSlots, CsPoint kPoint, int nButtonState);

// State 0, except a held slot.
void Reset(sSLOT_RECT& kSlot);

} // namespace ItemSlotPass
