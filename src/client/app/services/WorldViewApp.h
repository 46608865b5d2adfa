#pragma once
// What the interface library asks of the world's on-screen view (UI::IWorldView): the damage numbers
// go to the damage-number manager while it exists; a preview reads a character object's place, size and
// load state and draws its node holder's entries and its effects. The map's colour keeps the base answer
// until the world engine answers it (the camera and view are the map library's CameraViewMap). The
// overlays over characters get the engine's world-to-screen transform, characters by their 16-bit id and
// the event scene's actors and the characters' label alpha; NPCs, the own characters, the stat ratios,
// node drawing, the player data and the map windows keep the base answers until their owners land.

namespace UI {
class IWorldView;
}

UI::IWorldView& GetWorldViewApp();
