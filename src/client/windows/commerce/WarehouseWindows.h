#pragma once
// The warehouse window's registration and what the application hands to it.

// The window creator of type 75 and the bag's right-click taker of interaction kind 75 (the item goes
// into the first free warehouse slot, else the first free shared one).
void RegisterWarehouseWindows();
// A portable warehouse item opened the window: the shown window keeps the tamer's position (x, y) and
// closes itself once the tamer walks away from it. Nothing while it is not shown.
void SetWarehouseOpenPos(float x, float y);
