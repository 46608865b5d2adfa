#pragma once
// The world engine's leftovers at the end of the client's life: after the character loader stopped, the
// sort list is emptied and the render-entry pools that objects released after the terrain manager's
// shutdown gave back are freed. The sort list itself is initialised by the terrain manager's start-up
// (the game services' TERRAIN_MNG); the world engine answers the object layer through the map's install
// file (InstallMap); the shared pickers and the game camera belong to the engine facade (CEngine::Init
// and Release).

void ReleaseWorldEngine();
