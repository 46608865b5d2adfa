#pragma once
// The seal collection's registration: the window creators of the seal master window (138), the unsealing
// popup (139) and the resealing popup (140) with the window factory, and the quantity picker's handling for
// its owner 138 (its OK opens the resealing popup with the chosen count). Called from the character group's
// registration; calling it again changes nothing.
//
// The request table's completions (kinds 42 and 43), as the application hands them on: the shown popup
// completes and closes; without it nothing happens.

#include <cstdint>

void RegisterSealWindows();

void CompleteUnsealRequest(int32_t nCardIndex, int32_t nCount, int32_t nNeeded);
void CompleteResealRequest(int32_t nSealID, int32_t nCount, int32_t nNeeded);
