#pragma once
// What the world library installs for the program: the player's data the game-rule formulas read
// (cWorldFormulaPlayer for IGameFormulaPlayer). Called by the application's start-up first of the
// libraries; RemoveWorld puts back what InstallWorld replaced. Beside it, the world's one content (the
// enchant-card scenes, content 19), which the start-up's factory step registers. The character seam needs no installation: the newest character manager
// answers it while it exists (ICharacters.h).

void InstallWorld();
void RemoveWorld();

// The world's contents, into the contents registry.
void RegisterWorldContents();
