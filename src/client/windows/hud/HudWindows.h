#pragma once
// The HUD group's registration: the window creators of its windows with the window factory and its
// screen-wide parts (the right-click menu among them) with the window manager's part table. The
// library's install file (InstallWindows) calls it; tests call it too. Calling it again changes nothing.

void RegisterHudWindows();
