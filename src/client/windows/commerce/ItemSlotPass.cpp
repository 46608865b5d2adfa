/*
 * Works out, once per frame, which item slot the pointer hovers over or presses, and writes the
 * result into each slot's state. Both Update forms run the same template, UpdateSlots, which walks
 * the slots in order and lets the first hit win. Nothing is remembered between frames except the
 * slot states themselves, so callers must pass the same slots each frame.
 */
#include "client/windows/commerce/ItemSlotPass.h"

#include "client/ui/CCursor.h"

namespace {

// The two overloads let UpdateSlots walk an array of slots and an array of slot pointers with the
// same code; the pointers must not be null.
sSLOT_RECT& SlotOf(sSLOT_RECT& kSlot) { return kSlot; }
sSLOT_RECT& SlotOf(sSLOT_RECT* pSlot) { return *pSlot; }

template <class Range> bool UpdateSlots(Range& kSlots, CsPoint kPoint, int nButtonState)
{
    // The state a press leaves on the slot under the pointer, and the one a held button keeps.
    const bool bPress = nButtonState == CCursor::PRIMARY_DOWN || nButtonState == CCursor::SECONDARY_DOWN;
    // With no button pressed or held this yields the secondary value, but it is then not used.
    const int nPressed = nButtonState == CCursor::PRIMARY_DOWN || nButtonState == CCursor::PRIMARY_HELD
                             ? ItemSlotPass::kPrimaryPressed
                             : ItemSlotPass::kSecondaryPressed;
    const bool bKeepPressed = nButtonState == CCursor::PRIMARY_HELD || nButtonState == CCursor::SECONDARY_HELD;

    bool bHit = false;
    for (auto&& kEntry : kSlots) {
        sSLOT_RECT& kSlot = SlotOf(kEntry);
        // Skipped before the hit test, so a pressed slot keeps its state even after an earlier
        // slot was hit, and does not itself count as a hit.
        if (bKeepPressed && kSlot.nState == nPressed)
            continue;
        if (bHit) {
            ItemSlotPass::Reset(kSlot);
            continue;
        }
        if (bPress) {
            if (kSlot.nState == sSLOT_RECT::HELD) {
                bHit = true;
            } else if (kSlot.PtInRect(kPoint.x, kPoint.y)) {
                // If two slots overlap under the pointer, the first takes the press and the second
                // goes back to 0.
                kSlot.nState = nPressed;
                bHit = true;
            } else {
                ItemSlotPass::Reset(kSlot);
            }
            continue;
        }
        bHit = kSlot.CheckMouseOver(kPoint.x, kPoint.y);
    }
    return bHit;
}

} // namespace

namespace ItemSlotPass {

void Reset(sSLOT_RECT& kSlot)
{
    if (kSlot.nState != sSLOT_RECT::HELD)
        kSlot.nState = sSLOT_RECT::NORMAL;
}

bool Update(std::span<sSLOT_RECT> kSlots, CsPoint kPoint, int nButtonState)
{
    return UpdateSlots(kSlots, kPoint, nButtonState);
}

bool Update(std::span<sSLOT_RECT* const> kSlots, CsPoint kPoint, int nButtonState)
{
    return UpdateSlots(kSlots, kPoint, nButtonState);
}

} // namespace ItemSlotPass
