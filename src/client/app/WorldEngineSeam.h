#pragma once
// The world engine in the client's life: one CsGBWorld installed as the object layer's world (with the
// shared pickers, an initialised sort list and the engine's sorted-list draw) before the character loader
// starts; removed after the loader stopped, emptying the render-entry pools.

void InstallWorldEngine();
void RemoveWorldEngine();
