#pragma once
// The system group's registration: its screen-wide parts (the money widget's shared sprites, the alarm
// popups) and its dialogs (the money amount dialog, the stack split picker) with the window manager's
// tables, and its windows (the naming windows, the option hub and pages) with the window factory. The
// library's install file (InstallWindows) calls it; tests call it too. Calling it again changes nothing.

void RegisterSystemWindows();
