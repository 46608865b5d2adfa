#pragma once
// What the windows library installs for the program: the browser stand-in's page opener (the shell's
// launch routine) and every group's registrations (window creators, the window manager's screen-wide parts
// and dialogs, the bag's item takers, the quantity dialog's owners). Called by the application's start-up
// after the map library; RemoveWindows puts every registry and the page opener back as InstallWindows
// found them. Beside it, the windows' contents, which the start-up's factory step registers.

void InstallWindows();
void RemoveWindows();

// The windows' contents, into the contents registry.
void RegisterWindowsContents();
