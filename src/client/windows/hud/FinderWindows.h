#pragma once
// The HUD group's finder windows with the window factory: the NPC finder (type 78, cNpcFind.h) and the
// teleport list (type 85, cJumpBuster.h). Called by RegisterHudWindows.

void RegisterFinderWindows();
