/*
 * Plays a click as three frames, setting the cursor state before each.
 */
#include "support/windows/CursorClick.h"

#include "client/ui/CCursor.h"

namespace test {

int ClickFrames(CCursor& kCursor, CsPoint kPoint, const std::function<int()>& fnFrame)
{
    kCursor.SetPos(kPoint);
    kCursor.SetButtonState(CCursor::NONE);
    fnFrame();
    kCursor.SetButtonState(CCursor::PRIMARY_DOWN);
    fnFrame();
    kCursor.SetButtonState(CCursor::PRIMARY_UP);
    const int nResult = fnFrame();
    // Leaves the button idle, so a later frame does not see the release again.
    kCursor.SetButtonState(CCursor::NONE);
    return nResult;
}

} // namespace test
