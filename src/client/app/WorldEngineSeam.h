#pragma once
// The world engine in the client's life: one CsGBWorld installed as the object layer's world (with an
// initialised sort list and the engine's sorted-list draw through the game camera's active camera) before
// the character loader starts; removed after the loader stopped, emptying the render-entry pools. The
// shared pickers and the game camera belong to the engine facade (CEngine::Init and Release).

void InstallWorldEngine();
void RemoveWorldEngine();
