#pragma once
// What the interface library asks of the world's on-screen view (UI::WorldViewHooks): the damage numbers
// go to the damage-number manager while it exists; a preview reads a character object's place, size and
// load state and draws its node holder's entries and its effects. The world camera, the slot cameras, the
// sorted list and the map's colour keep the base answers until the world engine answers them. The
// overlays over characters get the engine's world-to-screen transform, characters by their 16-bit id and
// the event scene's actors, the game camera's place and field of view, the characters' label alpha and
// the arrow's material and controller changes; NPCs, the own characters, the stat ratios, node drawing,
// the player data and the map windows keep the base answers until their owners land.

void InstallWorldViewHooks();
void RemoveWorldViewHooks();
