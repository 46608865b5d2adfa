#pragma once
// What the shell registers for the program: the one content the shell itself builds (the resource
// integrity checker, content 0). The start-up's factory step (InstallClientFactories, with the other
// libraries' contents) calls it; the shell installs no seam implementation.

// The shell's contents, into the contents registry.
void RegisterShellContents();
