#pragma once
// The objects that live for the whole run of the game client but belong to no single screen.
// GlobalGameInit makes them once the device, the camera, the engine facade and the character loader
// exist (the world's managers through GameManagers.h, the terrain through GameTerrain.h);
// GlobalGameRelease frees them, clears every pointer and skips a missing object, so a second release
// does nothing. The enchant-card scene is made on demand by its flow (CreateKestCenter).

// The nineteen set-up steps, in order (the scripted in-game events are not built: their step is skipped).
void GlobalGameInit();
// The eight teardown steps, in order.
void GlobalGameRelease();

