#pragma once
// The application's answers to the game services: the neighbours that exist in this program today (the
// billboards, the notice panels, the quest arrow, the character manager, the player data, the event
// scenes, the shader effects, the terrain manager with its map, the world-map table's blur values, the
// camera's pick ray and the sort list, the message boxes, the camera's frame, saved state and occluders,
// the weather, the tooltip set and the icon renderer's blink).
// The rest keep the services' "absent" answers until their classes exist.

void InstallGameServices();
void RemoveGameServices();
