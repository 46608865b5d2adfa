#pragma once
// The element check (73) and element attach (74) windows: their registration with the window factory
// (called from RegisterCommerceWindows) and what the application and the other windows hand them. Each
// call finds the window through the window manager and does nothing (answers false) when it is not shown.

#include <cstdint>

void RegisterElementItemWindows();

// The element check's answer came (pending kind 2): the shown check window shows the result.
void RefreshElementCheck();
// The answers to 3926 (0), 3927 (1) and 3928 (2) reach the shown attach window's result operations.
void ApplyElementResult(int32_t nResult);
// Message box 11038's confirmation: the shown attach window asks to destroy the selected socket's element.
void RequestElementRemove(int32_t nValue);
// The bag's right click while the NPC window is 73 or 74: the shown window takes the inventory item when
// it accepts it. False when that window is not shown.
bool HandElementItem(int32_t nWindowType, int32_t nIndex);
