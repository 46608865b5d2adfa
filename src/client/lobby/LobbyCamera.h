#pragma once
// The fixed view of the game camera behind character selection and both creation screens: 380 from the
// origin, near 1, far 100000, a 45 degree field of view, heading and pitch 0, no distance or pitch
// limits and no height offset. Nothing without the camera.

void SetLobbyCamera();
