#pragma once
// What the settings tell the game input and the own tamer (IResistHost): the bindings of the character just
// loaded, the end of the hot-key block and the interface defaults' costume shown again. Installed with the other seams at start-up and removed at shutdown.

class IResistHost;

// The one implementation, installed by the application's install file (AppInstall.cpp).
IResistHost& GetResistHostApp();
