#pragma once
// What the map library installs for the program: the world engine as the object layer's world
// (CsGBWorld for CsC_World). Called by the application's start-up after the world library;
// RemoveMap puts back what InstallMap replaced.

void InstallMap();
void RemoveMap();
