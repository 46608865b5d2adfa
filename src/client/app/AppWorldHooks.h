#pragma once
// What the world library asks of the application and the windows (sWORLD_HOOKS), installed by the
// application's initialisation and removed by its shutdown; with them the player's data that the
// game-rule formulas read (cWorldFormulaPlayer).

void InstallWorldHooks();
void RemoveWorldHooks();
