#pragma once
// What the settings tell the game input (IResistHost): the bindings of the character just loaded and the
// end of the hot-key block. Installed with the other seams at start-up and removed at shutdown.

class IResistHost;

// The one implementation, installed by the application's install file (AppInstall.cpp).
IResistHost& GetResistHostApp();
