#pragma once
// The option windows' registration: the hub (67) and the sound (68), key-binding (69) and rating (72)
// pages with the window factory. RegisterSystemWindows calls it.

void RegisterOptionWindows();
