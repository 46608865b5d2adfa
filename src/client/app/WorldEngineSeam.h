#pragma once
// The world engine in the client's life: one CsGBWorld installed as the object layer's world, the map
// library's camera view (InstallCameraView) and the engine's sorted-list draw through the game camera's
// active camera, before the character loader starts; removed after the loader stopped, emptying the sort
// list and the render-entry pools that objects released after the terrain manager's shutdown gave back.
// The sort list itself is initialised by the terrain manager's start-up (the game services'
// TERRAIN_MNG). The shared pickers and the game camera belong to the engine facade (CEngine::Init and
// Release).

void InstallWorldEngine();
void RemoveWorldEngine();
