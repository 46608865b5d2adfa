#pragma once
// What the window manager asks of the game that the application answers (UI::IInterfaceHost),
// installed with the other seams at start-up and removed at shutdown. The screen-wide parts and the
// dialogs it answers from the windows library's tables, which that library's install file fills.

namespace UI {
class IInterfaceHost;
}

// The one implementation, installed by the application's install file (AppInstall.cpp).
UI::IInterfaceHost& GetInterfaceHostApp();
