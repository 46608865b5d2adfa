#pragma once
// The game camera lent to a full-screen room (the relocation pages, the battle registration and result
// rooms) and given back to the world afterwards. Nothing without the camera.

namespace Lobby {

// The camera views a room: the distance, near 1, the far plane, 45 degrees, the target at the origin, heading
// and pitch 0 (limits off), no height offset, the target node updated at 0.
void ViewRoom(float fDistance, float fFar);
// Saves the camera's distance range into the two values, then views the room (ViewRoom) without the
// collision check.
void SetRoomCamera(float fDistance, float fFar, float& fSavedMin, float& fSavedMax);
// Only when both saved values are non-zero: the world view (distance 1000, far 200000, heading pi, an
// elevation of 18 degrees), collision check on, the saved range, the pitch kept between -35 and 70
// degrees and the zoom speed at 1.5 times its base. The saved values become 0 in any case, so a second
// call does nothing.
void RestoreWorldCamera(float& fSavedMin, float& fSavedMax);

} // namespace Lobby
