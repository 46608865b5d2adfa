#pragma once
// The objects that live for the whole run of the game client but belong to no single screen: the
// world marks and the in-game controller. GlobalGameInit makes them once the device and the character
// loader exist; GlobalGameRelease frees them in reverse order, clears every pointer and skips a missing
// object, so a second release does nothing.

void GlobalGameInit();
void GlobalGameRelease();
