#pragma once
// What the lobby library registers for the program: the lobby screens' contents (the logo, the login,
// the second password, the server and character selections, the character creation, the loading screen
// and the server relocation). The start-up's factory step (InstallClientFactories, with the other
// libraries' contents) calls it; the lobby installs no seam implementation.

// The lobby's contents, into the contents registry.
void RegisterLobbyContents();
