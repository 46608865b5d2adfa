#pragma once
// The HUD group's quick-slot windows with the window factory: the quick-slot bars (type 8, cQuickSlot.h)
// and the centre bar's pads (type 10, cCenterbar.h). Called by RegisterHudWindows.

void RegisterQuickSlotWindows();
