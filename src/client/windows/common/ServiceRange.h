#pragma once
// How far an NPC service window serves. Opened at an NPC, it serves while the player's tamer stands
// within kNpcRange of that NPC, and each frame it marks the NPC manager's window in use with its type (the
// bag's right click routes by that mark). Opened by a portable item, it serves while the tamer stays
// within kItemRange (x and y) of where the item was used and the partner does not fight. Main thread only.

class CNpc;

namespace ServiceRange {

constexpr float kNpcRange = 500.0f;   // strict: 500 away no longer serves
constexpr float kItemRange = 1000.0f; // 1000 away still serves

// Whether the window of the type still serves from where the tamer stands (an unknown tamer place
// counts as near). With an NPC the window-in-use mark becomes the type.
bool IsInReach(int nWindowType, CNpc* pNpc, float fOriginX, float fOriginY);

} // namespace ServiceRange
