#pragma once
// The start-up's options step (CGameApp::Init, once the player data exists): the graphics options the
// global settings record keeps go to the world engine as the graphics option page sets them (the texture
// detail as the map models' texture filter, shadows on only for the stored value 1, cartoon rendering as
// the outline, grass as the cell objects), the weather level to the weather, and the voice switch to the
// character layer's voice sounds. Without a settings object nothing changes. Main thread.

void ApplyStoredOptions();
