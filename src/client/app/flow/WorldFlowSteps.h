#pragma once
// The steps the world flows (the in-game flow and the special screens over it) take of the player data,
// the character manager, the character loader, the NPC manager, the quest arrow, the world camera and the
// weather, each skipped while its object does not exist. Main thread only.

namespace Flow {

// The map is ready: the opened maps refresh, then the player's characters are built on it.
void RefreshPlayerMapData();
// Leaving the world: the player data drops its world state; the character manager lets the player's own
// tamer and partners go; the loader's queues empty; the NPC manager lets its target go; the quest arrow
// stops.
void DropPlayerWorldState();
void ClearPlayerCharacter();
void ClearLoaderQueues();
void ClearNpcTarget();
void StopQuestArrow();
// The camera's frame; its state kept across a special screen; its occlusion data dropped when the world
// is left.
void UpdateCamera(float fFrameTime);
void SaveCameraState();
void RestoreCameraState();
void ClearCameraOcclusion();
// The world's sky and weather, centred on the player's tamer when it exists.
void UpdateSkyAndWeather(float fFrameTime);

} // namespace Flow
