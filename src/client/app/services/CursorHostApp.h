#pragma once
// What the cursor asks of the game (UI::ICursorHost): the held skill icon, drawn from the player's own
// skill lists, and the kind of the world object under the mouse (tamers with their state flags, monsters
// and hired-shop employees). Installed with the other seams at start-up and removed at shutdown.

namespace UI {
class ICursorHost;
}

// The one implementation, installed by the application's install file (AppInstall.cpp).
UI::ICursorHost& GetCursorHostApp();
