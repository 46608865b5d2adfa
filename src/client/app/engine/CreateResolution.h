#pragma once
// The display-mode list's life (g_pResolution, client/shell/cResolution.h): made and filled once the
// device exists, from the Direct3D 9 object behind the game renderer's device, and freed at shutdown.

// Makes the list and fills it from the default adapter. Without a Direct3D 9 object behind the device
// it shows "Resolution : GetDevice Failed! ( ErrorCode = %d )" and the list stays empty.
void CreateResolution();
// Frees the list (nothing when there is none).
void ReleaseResolution();
