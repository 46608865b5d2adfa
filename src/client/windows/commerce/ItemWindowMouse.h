#pragma once
// What the item windows of this group (the bag, the warehouse, the PC-room bag, the element item
// windows) do alike with the mouse besides the slot states (ItemSlotPass): the close button, the title
// strip, the cursor's point in the window, when a drag starts and what picking up an item from a slot
// may meet first.

#include "client/ui/UITypes.h"

class cBaseWindow;
class cButton;
class cItemData;
class cScriptUI;

namespace ItemWindowMouse {

// The close button's frame: a click closes the window (with its sound); true when the button took the
// mouse (the window's pass ends there).
bool UpdateCloseButton(cButton* pClose, cBaseWindow& kWindow);
// The strip of that size at the window's corner under the cursor starts moving the window.
void MoveByStrip(cBaseWindow& kWindow, int nWidth, int nHeight);
// The cursor in the window's coordinates; the screen's origin without a cursor.
CsPoint CursorPoint(const cScriptUI& kWindow);
// A drag may start: the primary button held and no icon riding on the cursor.
bool CanStartDrag();
// A locked position (an answer from the server pending) refuses the pick-up with the busy message.
bool RefuseLocked(int nPos);
// Shift held lifts part of a stack through the split picker: more than one, not time-limited.
bool WantsSplit(const cItemData& kItem);

} // namespace ItemWindowMouse
