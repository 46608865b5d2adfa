#pragma once
// The mouse pass the infinite war's pop-ups share: their buttons in order, then the drag strip along the
// window's top. Main thread only.

#include <functional>
#include <span>

class cBaseWindow;
class cButton;

namespace infinite_war {

// Each button's mouse pass in order until one reports anything; a completed click then calls press with
// the button's index, after the button's own pass (a press may close the window, deleting the buttons).
// True when a button took the mouse. Null buttons are passed over.
bool PassButtons(std::span<cButton* const> kButtons, const std::function<void(size_t)>& press);
// Starts dragging the window when the cursor lies in the strip of that size at its top-left corner.
void DragFromTopStrip(cBaseWindow& kWindow, int nWidth, int nHeight);

} // namespace infinite_war
