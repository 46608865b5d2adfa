#pragma once
// What the ui library installs at start-up: the window service its window manager answers.
// RemoveUi puts back what InstallUi replaced. Main thread only.

void InstallUi();
void RemoveUi();
