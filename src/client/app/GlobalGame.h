#pragma once
// The objects that live for the whole run of the game client but belong to no single screen.
// GlobalGameInit makes them once the device, the camera, the engine facade and the character loader
// exist (the neighbours this library does not make go through the game services, GameServices.h);
// GlobalGameRelease frees them, clears every pointer and skips a missing object, so a second release
// does nothing. The enchant-card scene is made on demand and ended by its own pair.

// The nineteen set-up steps, in order (the scripted in-game events are not built: their step is skipped).
void GlobalGameInit();
// The eight teardown steps, in order.
void GlobalGameRelease();

// The organisation-centre flow's scene: made (and set up) once; nothing when it exists.
void CreateKestCenterScene();
// Ends the scene (scene mode 0, camera restored), releases its windows and frees it; nothing without one.
void DestroyKestCenterScene();
