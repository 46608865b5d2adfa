#pragma once
// The seal collection's registration: the window creator of the seal master window (138) with the window
// factory. Called from the character group's registration; calling it again changes nothing.

void RegisterSealWindows();
