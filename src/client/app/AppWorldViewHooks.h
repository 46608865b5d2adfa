#pragma once
// What the interface library asks of the world's on-screen view (UI::WorldViewHooks): the damage numbers
// go to the damage-number manager while it exists; a preview reads a character object's place, size and
// load state and draws its node holder's entries and its effects. The world camera, the slot cameras, the
// sorted list and the map's colour keep the base answers until the world engine answers them.

void InstallWorldViewHooks();
void RemoveWorldViewHooks();
