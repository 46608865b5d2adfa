/*
 * Connects the client libraries' upward interfaces to the application by running each seam's
 * install function in a fixed order, and undoes them in exact reverse.
 */
#include "client/app/Seams.h"

#include "client/app/AppCursorHooks.h"
#include "client/app/AppFlowHost.h"
#include "client/app/AppGameInterfaceHooks.h"
#include "client/app/AppHostHooks.h"
#include "client/app/AppLobbyHooks.h"
#include "client/app/AppResistHooks.h"
#include "client/app/AppRichTextHooks.h"
#include "client/app/AppTableMessageHooks.h"
#include "client/app/AppWindowsHooks.h"
#include "client/app/AppWorldHooks.h"
#include "client/app/AppWorldViewHooks.h"
#include "client/app/GameWindowsPort.h"
#include "client/app/GameWorldPort.h"
#include "client/app/PlayerDataPort.h"
#include "client/windows/commerce/WebWindows.h"

// Needs a RemoveSeams before it runs again: the world and player data ports each remember one
// replaced pointer, so a second install would record the port itself and lose the earlier one.
void InstallSeams()
{
    App::InstallFlowHost();
    InstallHostHooks();
    InstallGameInterfaceHooks();
    InstallRichTextHooks();
    InstallResistHooks();
    InstallTableMessageHooks();
    InstallWorldHooks();
    InstallGameWorldPort();
    InstallPlayerDataPort();
    InstallGameWindowsPort();
    InstallWorldViewHooks();
    InstallLobbyHooks();
    InstallCursorHooks();
    InstallWindowsHooks();
    InstallWebPageOpener();
}

// If two seams replace the same hook, the later one must restore what it found before the earlier
// one does.
void RemoveSeams()
{
    RemoveWebPageOpener();
    RemoveWindowsHooks();
    RemoveCursorHooks();
    RemoveLobbyHooks();
    RemoveWorldViewHooks();
    RemoveGameWindowsPort();
    RemovePlayerDataPort();
    RemoveGameWorldPort();
    RemoveWorldHooks();
    RemoveTableMessageHooks();
    RemoveResistHooks();
    RemoveRichTextHooks();
    RemoveGameInterfaceHooks();
    RemoveHostHooks();
    App::RemoveFlowHost();
}
