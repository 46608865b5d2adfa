#pragma once
// The incubator window (64) and its chance game (126): their registration with the window factory (called
// from RegisterCharacterWindows), and what the application hands it from the seams it answers (the
// insertion answers, the incubator model's animation end, an item or the server opening it). Each call
// finds the window through the window manager and does nothing when it is not shown.

#include <cstdint>

void RegisterHatchingWindows();

// The server answered an insertion: the window plays the result (1 broken, 2 failed, 3 success, 4 failed
// with the backup disk used) and stops waiting.
void SetHatchingResult(int32_t nResult);
// The incubator model's result animation ended: the pending result is applied.
void ApplyHatchingResult();
// Opened by the portable incubator item or the server: the window serves no NPC and places the portable
// incubator at the tamer.
void UsePortableIncubator();
