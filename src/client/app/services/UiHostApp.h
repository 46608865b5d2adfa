#pragma once
// What the interface library asks of the top (UI::IUiHost): the sound manager's effects, the engine
// facade's two interface fonts, its Direct3D text, the reference size the layout scales from and ending
// the open render target. Each answers as if the service were missing while its owner does not exist.

namespace UI {
class IUiHost;
}

// The one implementation, installed by the application's install file (AppInstall.cpp).
UI::IUiHost& GetUiHostApp();
