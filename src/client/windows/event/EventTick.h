#pragma once
// The play-time tick's timer procedure: the game window's timer 100 (set by the event model while the
// player is in the game) runs it from the window's message dispatch; it hands the tick to the
// registry's event model.

#include <windows.h>

VOID CALLBACK EventTickProc(HWND hWnd, UINT nMessage, UINT_PTR nTimerID, DWORD nTime);
