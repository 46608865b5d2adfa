#pragma once
// The world engine in the client's life: one CsGBWorld installed as the object layer's world (with the
// shared pickers) before the character loader starts, removed after the loader stopped.

void InstallWorldEngine();
void RemoveWorldEngine();
