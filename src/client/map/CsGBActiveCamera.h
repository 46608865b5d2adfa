#pragma once
// The camera the world engine turns billboards toward and measures outline distances from: the
// renderer's current camera (the game camera takes this over when it exists).

#include "engine/main/NiPoint3.h"

class NiCamera;

// Fills the camera from the current renderer's camera data; false without a renderer.
bool GetActiveCamera(NiCamera& kCamera);
// The active camera's position; the origin without a renderer.
NiPoint3 GetActiveCameraPos();
