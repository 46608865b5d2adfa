#pragma once
// The bag windows (type 50, one per bag): their registration with the window factory (called from
// RegisterCommerceWindows), and what the application hands them from the seams it answers (the item
// use's rename items, the inventory sort, the server's new slot count). Each call finds the bags through
// the window manager and does nothing (answers "absent") without one.

#include <cstdint>

class cBaseWindow;

void RegisterInventoryWindows();

// The main bag is shown.
bool IsInventoryShown();
// Disabling opens every bag of the player's bag count that is not shown (without sound) and disables
// them all; enabling enables the shown ones again.
void SetInventoryWindowsEnabled(bool bEnable);
// The item use hands a rename item's position to the shown bag that holds it: operation 0 opens the
// partner's rename, 1 the tamer's. False when that bag is not shown or the operation is unknown.
bool HandBagItem(int32_t nOperation, int32_t nPos);
// The bag opens (with its sound) with its index as sub id and open value.
void OpenBag(int32_t nBag);

// The window stands beside the main bag (opened first, with its sound): left of it when the bag lies in the
// screen's right half, else right of it, at the bag's height. Nothing without the main bag.
void PlaceBesideMainBag(cBaseWindow& kWindow);

// The NPC dialogues: the shown bags can be closed again (enabled) or not. Bags not shown are left alone.
void SetShownBagsEnabled(bool bEnable);
// Every bag of the player's bag count opens (sub id and open value = the bag index), without sound.
void OpenAllBags();
// Every bag window of the player's bag count closes; with bPcRoom the PC-room inventory (type 51) too.
void CloseAllBags(bool bPcRoom);
