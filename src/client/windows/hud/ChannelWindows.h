#pragma once
// The registration of the channel bar (type 96), the damage meter (147) and the raid ranking (128) with
// the window factory; the HUD group's registration calls it. Calling it again changes nothing.

void RegisterChannelWindows();
