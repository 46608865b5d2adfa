#include "client/windows/commerce/ItemSlotPass.h"

#include "client/ui/CCursor.h"

namespace ItemSlotPass {

void Reset(sSLOT_RECT& kSlot)
{
    if (kSlot.nState != sSLOT_RECT::HELD)
        kSlot.nState = sSLOT_RECT::NORMAL;
}

bool Apply(std::span<sSLOT_RECT> kSlots, CsPoint kPoint, int nCursorState)
{
    // The state a press leaves on the slot under the pointer, and the one a held button keeps.
    const bool bPress = nCursorState == CCursor::PRIMARY_DOWN || nCursorState == CCursor::SECONDARY_DOWN;
    const int nPressed =
        nCursorState == CCursor::PRIMARY_DOWN || nCursorState == CCursor::PRIMARY_HELD ? kLeftPressed : kRightPressed;
    const bool bKeepPressed = nCursorState == CCursor::PRIMARY_HELD || nCursorState == CCursor::SECONDARY_HELD;

    bool bHit = false;
    for (sSLOT_RECT& kSlot : kSlots) {
        if (bKeepPressed && kSlot.nState == nPressed)
            continue;
        if (bHit) {
            Reset(kSlot);
            continue;
        }
        if (bPress) {
            if (kSlot.nState == sSLOT_RECT::HELD) {
                bHit = true;
            } else if (kSlot.PtInRect(kPoint.x, kPoint.y)) {
                kSlot.nState = nPressed;
                bHit = true;
            } else {
                Reset(kSlot);
            }
            continue;
        }
        bHit = kSlot.CheckMouseOver(kPoint.x, kPoint.y);
    }
    return bHit;
}

} // namespace ItemSlotPass
