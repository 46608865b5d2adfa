#pragma once
// What the character loader's threads ask of the program (ILoaderHost), as the application answers: a
// file-table request loads the game data tables (OnTableLoadUnit, which reports to the start-up's wait),
// and a released object of a game class goes back through the world marks (cWorldMarks::RecycleObject:
// to its class's free list, or destroyed). Installed by the application's install file before the loader
// starts, removed after it stopped.

class ILoaderHost;

ILoaderHost& GetLoaderHostApp();
