#pragma once
// The HUD frames' registration: the window creators of the main bar (1), the tamer frame (3), the
// partner frame (4), the target window (5), the mercenary slots (6) and the buff rows (17) with the
// window factory. RegisterHudWindows calls it; calling it again changes nothing.

void RegisterHudFrameWindows();
