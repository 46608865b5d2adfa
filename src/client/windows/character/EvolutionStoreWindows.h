#pragma once
// The evolution exchange store's registration: the window creator of the store window (146) with the
// window factory. Called from the character group's registration; calling it again changes nothing.

void RegisterEvolutionStoreWindows();
