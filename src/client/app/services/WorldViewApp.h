#pragma once
// What the interface library asks of the world's on-screen view (UI::IWorldView): the damage numbers
// go to the damage-number manager while it exists; a preview reads a character object's place, size and
// load state and draws its node holder's entries and its effects, over the loaded map's background
// colour. The game input's clicks and keys reach the world marks' target, the character manager's next
// target, the player's tamer (riding, animation, action target, the walk to an item) and the movement
// control in use (the double-click action, keys, ground clicks). The overlays over characters get the
// engine's world-to-screen transform, characters by their 16-bit id with their stat ratios, the event
// scene's actors and the characters' label alpha, the player data and the quest arrow's node drawn
// through a node holder of the world; the map windows keep the base answers until they are built.

namespace UI {
class IWorldView;
}

UI::IWorldView& GetWorldViewApp();
