/*
 * Offers the mouse to a row of buttons, stopping at the first that reacts, and starts a window
 * drag when the cursor is inside a given strip.
 */
#include "client/windows/event/infinitewar/InfiniteWarMouse.h"

#include "client/ui/CCursor.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cButton.h"

namespace infinite_war {

namespace {

constexpr int kClicked = 4; // a button's completed click

} // namespace

bool PassButtons(std::span<cButton* const> kButtons, const std::function<void(size_t)>& press)
{
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const int nState = kButtons[i] != nullptr ? kButtons[i]->Update_ForMouse() : 0;
        if (nState == kClicked)
            press(i);
        // Tests the local copy of the state, since press may have deleted the buttons; returning
        // here also keeps the loop from reading the span again.
        if (nState != 0)
            return true;
    }
    return false;
}

void DragFromTopStrip(cBaseWindow& kWindow, int nWidth, int nHeight)
{
    if (g_pCursor == nullptr)
        return;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kRoot = kWindow.GetRootClient();
    // The right and bottom edges are excluded: with the root at x 100 and a width of 482, x from
    // 100 to 581 counts.
    if (kCursor.x >= kRoot.x && kCursor.x < kRoot.x + nWidth && kCursor.y >= kRoot.y && kCursor.y < kRoot.y + nHeight)
        kWindow.BeginMoveWindow();
}

} // namespace infinite_war
