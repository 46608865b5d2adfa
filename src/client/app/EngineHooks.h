#pragma once
// What the interface library asks of the engine facade (UI::HostHooks): the two interface fonts, the
// Direct3D debug text, the reference size the layout scales from and ending the open render target.
// Each answers as if the service were missing while g_pEngine does not exist.

void InstallEngineHooks();
void RemoveEngineHooks();
